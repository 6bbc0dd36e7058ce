#pragma once
// The sound manager object every scene carries: its audio sources and synthesised clips.
#include <string>

#include "frontend/SoundManagerScript.h"
#include "runtime/core/Scene.h"

// music: the looping track on the manager's first child ("" for none).
SoundManagerScript* BuildSoundRig(qt::Scene& scene, const std::string& music);
