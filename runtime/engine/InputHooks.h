#pragma once
// Where an input script and the recorder meet the engine: each as a frame hook, run on the
// frame about to run.
#include <memory>

namespace qt {

class Engine;
class InputRecorder;
class InputScript;

// Plays the script. What it has not been given it finds in the engine: buttons by name (the ad
// network's over the UI's), world points through the main camera, the running scene. A failed
// wait is logged and quits the engine.
void PlayInputScript(Engine& engine, const std::shared_ptr<InputScript>& script);
// Hears the engine's input from the frame about to run on; the engine keeps the recorder.
void RecordInput(Engine& engine, const std::shared_ptr<InputRecorder>& recorder);

}  // namespace qt
