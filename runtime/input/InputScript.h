#pragma once
// Input for reproducing a session (--input-script FILE): one step a line, "#" comments. Parsed
// once, then played by a frame hook that injects through Input, so a script drives the game
// exactly as a player would. Frames are Time::frameCount numbers; the first frame is 1. Main
// thread only.
//
// Steps run in file order; each starts when its gate opens, in the frame the step before it
// started or later. An "at" step starts on its frame even while earlier actions go on (a drag,
// a press until its release); any other step first waits until they are done:
//   at 120 ACTION                        on frame 120 (runs of "at" lines may come in any order)
//   ACTION                               as soon as the actions before it are done
//   when-shown NAME [timeout F] ACTION   once the object NAME is on screen
//   wait-shown NAME [timeout F]          the steps after it wait until NAME is on screen
//   wait-scene NAME [timeout F]          ... until the scene NAME runs
// A wait gives up after F frames (600 unless told), counted once the actions before it are
// done: the script fails with a one-line reason
// (the game's run ends with exit code 3). A NAME with spaces goes in double quotes.
// The actions:
//   press-button PauseButton              down in its frame, up in the next
//   drag 1.5 2.0 -> -1.0 0.5 over 30      world points; down, 30 moves, up
//   key-down Escape / key-up Escape / key Escape (down, up in the next frame)
//   pointer-down X Y / pointer-move X Y / pointer-up X Y    window points (what --record writes)
//   scroll NOTCHES
//   background / foreground / hidden / shown / minimize / restore / focus-lost / focus-gained
//                                         the system's life event, through SDL's event queue
//   window WxH / rotate                   the window takes this size / turns (width and height swap)
//   safe-area L T R B                     the screen's safe-area insets, window points (a notch)
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Rect.h"
#include "runtime/input/Input.h"

namespace qt {

class Log;

class InputScript {
public:
    // The window-point centre of the UI object with that name, if there is one on screen.
    using ButtonLocator = std::function<std::optional<glm::vec2>(const std::string&)>;
    using WorldToWindow = std::function<glm::vec2(glm::vec2 world)>;
    using SceneName = std::function<std::string()>;
    // Saves what this frame shows, once it is drawn, as a PNG at the path.
    using Screenshot = std::function<void(const std::string& path)>;
    // Sends a life event as the system would.
    using LifeSender = std::function<void(LifeEvent)>;
    // Gives the window a size in points; 0 x 0 turns it (its width and height swap).
    using WindowSizer = std::function<void(glm::ivec2 size)>;
    using SafeAreaSetter = std::function<void(Insets points)>;

    static constexpr std::int64_t kDefaultTimeout = 600;

    enum class Gate { AtFrame, AfterPrevious, WhenShown, WhenScene };
    enum class Kind {
        Wait,
        PressButton,
        Drag,
        KeyDown,
        KeyUp,
        KeyTap,
        PointerDown,
        PointerMove,
        PointerUp,
        Scroll,
        Screenshot,
        SafeArea,
        Delay,
        Life,
        Window
    };
    struct Action {
        Gate gate = Gate::AfterPrevious;
        std::int64_t frame = 0;  // AtFrame
        std::string waitFor;  // WhenShown, WhenScene: the object or scene name
        std::int64_t timeout = kDefaultTimeout;
        Kind kind = Kind::Wait;
        int line = 0;
        std::string button;  // press-button: the object; screenshot: the file
        glm::vec2 from{0, 0}, to{0, 0};  // drag: world points; pointer-*: `from`, a window point
        int over = 1;  // drag, wait-frames: frames it takes
        Key key = Key::None;
        float notches = 0;
        LifeEvent life = LifeEvent::Background;
        glm::ivec2 size{0, 0};  // window: points; rotate: 0 x 0
        Insets insets;  // safe-area
    };

    // Pure. Nullopt on a bad line, with error set to "input script line N: reason".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // Scripts are written by hand or by --record; anything larger is not one.
    static constexpr std::size_t kMaxBytes = std::size_t(4) << 20;
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    void SetButtonLocator(ButtonLocator locator) { locator_ = std::move(locator); }
    void SetWorldToWindow(WorldToWindow convert) { worldToWindow_ = std::move(convert); }
    void SetSceneName(SceneName name) { sceneName_ = std::move(name); }
    void SetScreenshot(Screenshot take) { screenshot_ = std::move(take); }
    void SetSafeAreaSetter(SafeAreaSetter set) { safeArea_ = std::move(set); }
    struct Hooks {
        ButtonLocator locator;
        WorldToWindow worldToWindow;
        SceneName sceneName;
        Screenshot screenshot;
        LifeSender lifeSender;
        WindowSizer windowSizer;
        SafeAreaSetter safeArea;
    };
    // Takes each of these the script has not been given yet (the engine's, see InputHooks.h).
    void FillMissing(Hooks hooks);

    // Injects what is due in `frame`. Each frame number is played once, so repeated calls
    // for the same frame do nothing.
    void Play(std::int64_t frame, Input& input, Log& log);

    const std::vector<Action>& Actions() const { return actions_; }
    bool Finished() const { return next_ == actions_.size() && running_.empty(); }
    // Why the script stopped short (a wait timed out), in one line; "" while it has not.
    const std::string& Failure() const { return failure_; }

private:
    struct Running {
        size_t action;  // index into actions_
        int step = 0;
        glm::vec2 at{0, 0};
    };
    bool GateOpen(const Action& a, std::int64_t frame) const;
    void StartDue(std::int64_t frame);
    // One frame of an action; true when it is done.
    bool Step(Running& run, Input& input, Log& log);
    bool StepPress(Running& run, Input& input, Log& log);
    bool StepDrag(Running& run, Input& input, Log& log);

    std::vector<Action> actions_;  // file order; each run of "at" lines sorted by frame
    size_t next_ = 0;
    std::int64_t waitingSince_ = 0;  // the frame the step before the next one started
    std::vector<Running> running_;
    std::int64_t lastFrame_ = 0;
    std::string failure_;
    ButtonLocator locator_;
    WorldToWindow worldToWindow_;
    SceneName sceneName_;
    Screenshot screenshot_;
    LifeSender lifeSender_;
    WindowSizer windowSizer_;
    SafeAreaSetter safeArea_;
};

}  // namespace qt
