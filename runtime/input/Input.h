#pragma once
// This frame's input: keys that went down or up, one pointer for mouse and touch, and the
// named axes. Owned by the Engine, which clears the transitions in BeginFrame and feeds
// platform events through HandleEvent. Injected input (scripts, bots, tests) takes the same
// path. Positions are window points, y down; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

union SDL_Event;

namespace qt {

class Log;

enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Left,
    Right,
    Up,
    Down,
    Count
};

// "A", "Escape", "LeftShift", "5"...; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// The system putting the game away and bringing it back: the app going to the background and
// returning, the window hidden, minimised or shown again, its focus lost or gained.
enum class LifeEvent : std::uint8_t {
    Background,
    Foreground,
    Hidden,
    Shown,
    Minimized,
    Restored,
    FocusLost,
    FocusGained
};

// "background", "focus-lost"...; nullopt for an unknown name.
std::optional<LifeEvent> LifeEventFromName(std::string_view name);
const char* LifeEventName(LifeEvent event);

// What the game took from one event, for a recorder: the pointer going down, moving or up at a
// window point, a key changing, the wheel turning (notches), a life event, the window taking
// a new size (`at`, in points).
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll, Life, Resize };
    Kind kind;
    glm::vec2 at{0, 0};
    Key key = Key::None;
    float notches = 0;
    LifeEvent life = LifeEvent::Background;
};

class Input {
public:
    explicit Input(Log& log) : log_(log) {}

    // Clears this frame's transitions and motion; held state carries over.
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);
    // Needed to turn normalised touch coordinates into window points.
    void SetWindowSize(int width, int height);

    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }

    // The one pointer: the left mouse button or the first finger, whichever came first.
    glm::vec2 PointerPosition() const { return pointer_; }
    bool PointerDown() const { return pointerDown_; }  // went down this frame
    bool PointerUp() const { return pointerUp_; }  // was released this frame
    bool PointerHeld() const { return pointerSource_ != Source::None; }
    // Where this frame's press and release happened. Both in one frame: a tap if the
    // pointer is no longer held, else the end of one press and the start of the next.
    glm::vec2 PointerDownPosition() const { return downAt_; }
    glm::vec2 PointerUpPosition() const { return upAt_; }

    // "Mouse X", "Mouse Y" (pointer motion, 0.1 per point, y up) and "Mouse ScrollWheel"
    // (0.1 per notch, away from the user positive). Unknown names read 0 with one warning.
    float GetAxis(std::string_view name);

    // Synthetic input, delivered as platform events through HandleEvent.
    void InjectPointerDown(glm::vec2 position);
    void InjectPointerMove(glm::vec2 position);
    void InjectPointerUp(glm::vec2 position);
    void InjectPointerUp() { InjectPointerUp(pointer_); }
    void InjectKey(Key key, bool down);
    void InjectScroll(float notches);

    // Told of every event the game takes, real or injected, after it took it; one at a time.
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
    // A life event the engine took (they never change this frame's input).
    void TookLifeEvent(LifeEvent event) const { Tell({InputEvent::Kind::Life, {0, 0}, Key::None, 0, event}); }

private:
    enum class Source { None, Mouse, Touch };
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void SetKey(Key key, bool down);
    void Press(Source source, glm::vec2 at);
    void Move(Source source, glm::vec2 to);
    void Release(Source source, glm::vec2 at);
    void HandleTouch(const SDL_Event& event);
    void Tell(const InputEvent& event) const {
        if (observer_) observer_(event);
    }

    Log& log_;
    KeyState keys_[static_cast<size_t>(Key::Count)];
    glm::vec2 pointer_{0, 0};
    glm::vec2 downAt_{0, 0};
    glm::vec2 upAt_{0, 0};
    glm::vec2 motion_{0, 0};
    float wheel_ = 0;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    Source pointerSource_ = Source::None;
    std::int64_t finger_ = 0;  // the finger that holds the pointer
    glm::vec2 windowSize_{1280, 720};
    std::set<std::string, std::less<>> warnedAxes_;
    std::function<void(const InputEvent&)> observer_;
};

}  // namespace qt
