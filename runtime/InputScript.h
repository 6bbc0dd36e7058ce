#pragma once
// Timed input for reproducing a session (--input-script FILE): one action a line, "#"
// comments. Parsed once, then played by a frame hook that injects through Input, so a
// script drives the game exactly as a player would. Frames are Time::frameCount numbers;
// the first frame is 1. Main thread only.
//
//   at 120 press-button PauseButton               down on frame 120, up on 121
//   at 200 drag 1.5 2.0 -> -1.0 0.5 over 30        world points; down, 30 moves, up
//   at 300 key-down Escape / key-up Escape / key Escape (down, up on the next frame)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/Input.h"

namespace qt {

class Engine;
class Log;

class InputScript {
public:
    // The window-point centre of the UI object with that name, if there is one on screen.
    using ButtonLocator = std::function<std::optional<glm::vec2>(const std::string&)>;
    using WorldToWindow = std::function<glm::vec2(glm::vec2 world)>;

    enum class Kind { PressButton, Drag, KeyDown, KeyUp, KeyTap };
    struct Action {
        std::int64_t frame = 0;
        Kind kind = Kind::KeyTap;
        int line = 0;
        std::string button;
        glm::vec2 from{0, 0}, to{0, 0};
        int over = 1;
        Key key = Key::None;
    };

    // Nullopt on a bad line, with error set to "input script line N: reason".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    void SetButtonLocator(ButtonLocator locator) { locator_ = std::move(locator); }
    void SetWorldToWindow(WorldToWindow convert) { worldToWindow_ = std::move(convert); }

    // Injects what is due in `frame`. Each frame number is played once, so repeated calls
    // for the same frame (a suspended engine) do nothing.
    void Play(std::int64_t frame, Input& input, Log& log);
    // Adds a frame hook that plays the script on the frame about to run.
    static void Install(Engine& engine, std::shared_ptr<InputScript> script);

    const std::vector<Action>& Actions() const { return actions_; }
    bool Finished() const { return next_ == actions_.size() && running_.empty(); }

private:
    struct Running {
        size_t action;  // index into actions_
        int step = 0;
        glm::vec2 at{0, 0};
    };
    // One frame of an action; true when it is done.
    bool Step(Running& run, Input& input, Log& log);
    bool StepDrag(Running& run, Input& input, Log& log);

    std::vector<Action> actions_;  // sorted by frame, file order within a frame
    size_t next_ = 0;
    std::vector<Running> running_;
    std::int64_t lastFrame_ = 0;
    ButtonLocator locator_;
    WorldToWindow worldToWindow_;
};

}  // namespace qt
