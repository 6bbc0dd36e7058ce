/*
 * Turns SDL events, real or injected, into one frame's key, pointer and wheel state. HandleEvent
 * sorts them by type: keys go to SetKey, mouse and finger events to Press, Move and Release, which
 * drop what does not fit the current state, update it, and only then call Tell, so an observer
 * that looks back at the Input finds the new values. pointerSource_ says who holds the pointer;
 * while the mouse or a finger has it, the other is ignored. The Inject methods build SDL events
 * and pass them to HandleEvent, so the same filters apply to them.
 */
#include "runtime/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <SDL_events.h>

#include "runtime/core/Log.h"

namespace qt {

namespace {

struct KeyInfo {
    Key key;
    const char* name;
    SDL_Keycode code;
};

// One row ties a key to its script name and its SDL code. A key without a row cannot be named in a
// script, and its SDL events come out as Key::None.
constexpr KeyInfo kKeys[] = {
    {Key::A, "A", SDLK_a},
    {Key::B, "B", SDLK_b},
    {Key::C, "C", SDLK_c},
    {Key::D, "D", SDLK_d},
    {Key::E, "E", SDLK_e},
    {Key::F, "F", SDLK_f},
    {Key::G, "G", SDLK_g},
    {Key::H, "H", SDLK_h},
    {Key::I, "I", SDLK_i},
    {Key::J, "J", SDLK_j},
    {Key::K, "K", SDLK_k},
    {Key::L, "L", SDLK_l},
    {Key::M, "M", SDLK_m},
    {Key::N, "N", SDLK_n},
    {Key::O, "O", SDLK_o},
    {Key::P, "P", SDLK_p},
    {Key::Q, "Q", SDLK_q},
    {Key::R, "R", SDLK_r},
    {Key::S, "S", SDLK_s},
    {Key::T, "T", SDLK_t},
    {Key::U, "U", SDLK_u},
    {Key::V, "V", SDLK_v},
    {Key::W, "W", SDLK_w},
    {Key::X, "X", SDLK_x},
    {Key::Y, "Y", SDLK_y},
    {Key::Z, "Z", SDLK_z},
    {Key::Num0, "0", SDLK_0},
    {Key::Num1, "1", SDLK_1},
    {Key::Num2, "2", SDLK_2},
    {Key::Num3, "3", SDLK_3},
    {Key::Num4, "4", SDLK_4},
    {Key::Num5, "5", SDLK_5},
    {Key::Num6, "6", SDLK_6},
    {Key::Num7, "7", SDLK_7},
    {Key::Num8, "8", SDLK_8},
    {Key::Num9, "9", SDLK_9},
    {Key::Escape, "Escape", SDLK_ESCAPE},
    {Key::Space, "Space", SDLK_SPACE},
    {Key::Return, "Return", SDLK_RETURN},
    {Key::Tab, "Tab", SDLK_TAB},
    {Key::Backspace, "Backspace", SDLK_BACKSPACE},
    {Key::LeftShift, "LeftShift", SDLK_LSHIFT},
    {Key::RightShift, "RightShift", SDLK_RSHIFT},
    {Key::LeftControl, "LeftControl", SDLK_LCTRL},
    {Key::RightControl, "RightControl", SDLK_RCTRL},
    {Key::LeftAlt, "LeftAlt", SDLK_LALT},
    {Key::RightAlt, "RightAlt", SDLK_RALT},
    {Key::Left, "Left", SDLK_LEFT},
    {Key::Right, "Right", SDLK_RIGHT},
    {Key::Up, "Up", SDLK_UP},
    {Key::Down, "Down", SDLK_DOWN},
};

Key FromKeycode(SDL_Keycode code) {
    if (code == SDLK_AC_BACK) return Key::Escape;  // the phone's back key acts as Escape
    for (const KeyInfo& k : kKeys)
        if (k.code == code) return k.key;
    // SetKey drops None, so a key outside the table changes no state and is not told to the
    // observer.
    return Key::None;
}

SDL_Keycode ToKeycode(Key key) {
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k.code;
    return SDLK_UNKNOWN;
}

constexpr std::pair<LifeEvent, const char*> kLifeEvents[] = {
    {LifeEvent::Background, "background"}, {LifeEvent::Foreground, "foreground"},    {LifeEvent::Hidden, "hidden"},
    {LifeEvent::Shown, "shown"},           {LifeEvent::Minimized, "minimize"},       {LifeEvent::Restored, "restore"},
    {LifeEvent::FocusLost, "focus-lost"},  {LifeEvent::FocusGained, "focus-gained"},
};

constexpr float kAxisPerPoint = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyInfo& k : kKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

std::optional<LifeEvent> LifeEventFromName(std::string_view name) {
    for (const auto& [event, text] : kLifeEvents)
        if (name == text) return event;
    return std::nullopt;
}

const char* LifeEventName(LifeEvent event) {
    for (const auto& [e, text] : kLifeEvents)
        if (e == event) return text;
    return "?";
}

const char* KeyName(Key key) {
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k.name;
    return "None";
}

// Has to run before the frame's events are handled; run after them, it would wipe presses the game
// has not read yet.
void Input::BeginFrame() {
    for (KeyState& k : keys_) k.down = k.up = false;
    pointerDown_ = pointerUp_ = false;
    motion_ = {0, 0};
    wheel_ = 0;
}

void Input::SetWindowSize(int width, int height) {
    // A size with a zero or negative side is ignored and the last good one kept, since touches are
    // scaled by it and would otherwise collapse onto an edge.
    if (width > 0 && height > 0) windowSize_ = {float(width), float(height)};
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) SetKey(FromKeycode(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches that SDL mirrors as mouse events are taken from the finger events.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Press(Source::Mouse, {float(e.button.x), float(e.button.y)});
            else
                Release(Source::Mouse, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Move(Source::Mouse, {float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // SDL reports the opposite sign when the system's scrolling is flipped; undoing it
                // keeps a turn away from the user positive.
                const float notches =
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                wheel_ += notches;
                Tell({InputEvent::Kind::Scroll, pointer_, Key::None, notches});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(e);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) break;
            SetWindowSize(e.window.data1, e.window.data2);
            // Reports the size that was kept, which is not the event's own when SetWindowSize
            // turned that down.
            Tell({InputEvent::Kind::Resize, windowSize_});
            break;
        default:
            break;
    }
}

void Input::HandleTouch(const SDL_Event& e) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse mirrored as touch
    // SDL gives touches as fractions of the window: 0.5, 0.25 in a 1280 by 720 window is the point
    // 640, 180.
    glm::vec2 at{e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y};
    if (e.type == SDL_FINGERDOWN) {
        // Leaves before finger_ is written, so the finger that holds the pointer can still move
        // and release it.
        if (pointerSource_ != Source::None) return;  // a second finger is not the pointer
        finger_ = e.tfinger.fingerId;
        Press(Source::Touch, at);
        return;
    }
    // Drops the motion and lifting of fingers whose press was not taken; otherwise a second finger
    // leaving would end the first one's press.
    if (pointerSource_ != Source::Touch || e.tfinger.fingerId != finger_) return;
    if (e.type == SDL_FINGERMOTION)
        Move(Source::Touch, at);
    else
        Release(Source::Touch, at);
}

void Input::SetKey(Key key, bool down) {
    if (key == Key::None) return;
    KeyState& k = keys_[Index(key)];
    // Only a change counts, so a second down without an up between them gives no new transition. A
    // key pressed and released within one frame ends with both down and up set and held false.
    if (k.held == down) return;
    k.held = down;
    (down ? k.down : k.up) = true;
    Tell({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, pointer_, key});
}

// A press jumps the pointer without motion: a touch lands where it lands.
void Input::Press(Source source, glm::vec2 at) {
    // The first press wins: a click during a touch is dropped here, and its release is later
    // dropped by Release because the source differs.
    if (pointerSource_ != Source::None) return;
    pointerSource_ = source;
    pointer_ = downAt_ = at;
    pointerDown_ = true;
    Tell({InputEvent::Kind::PointerDown, at});
}

void Input::Move(Source source, glm::vec2 to) {
    // With no button held the mouse may still move the pointer, so hovering works. During a touch,
    // mouse motion is ignored.
    if (pointerSource_ != Source::None && pointerSource_ != source) return;
    // Adds up all moves of the frame, and must come before pointer_ is overwritten, since the step
    // is measured from the old position.
    motion_ += to - pointer_;
    pointer_ = to;
    Tell({InputEvent::Kind::PointerMove, to});
}

void Input::Release(Source source, glm::vec2 at) {
    if (pointerSource_ != source) return;
    pointerSource_ = Source::None;
    pointer_ = upAt_ = at;
    pointerUp_ = true;
    Tell({InputEvent::Kind::PointerUp, at});
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return motion_.x * kAxisPerPoint;
    // Window points run downwards and the axis upwards, hence the minus. A move from 100, 200 to
    // 130, 180 is a motion of 30, -20, which reads as 3 on "Mouse X" and 2 on "Mouse Y".
    if (name == "Mouse Y") return -motion_.y * kAxisPerPoint;
    if (name == "Mouse ScrollWheel") return wheel_ * kAxisPerNotch;
    // emplace succeeds only the first time a name is seen, so a script that asks every frame logs
    // one warning.
    if (warnedAxes_.emplace(name).second) log_.Warning("unknown input axis \"" + std::string(name) + "\"");
    return 0;
}

namespace {

// Injected points far outside any window (a script's world point miles away) are held where
// a point and the difference of two still fit SDL's 32-bit fields.
Sint32 WindowCoordinate(float v) { return std::isfinite(v) ? Sint32(std::lround(std::clamp(v, -1e9f, 1e9f))) : 0; }

SDL_Event MouseButtonEvent(Uint32 type, glm::vec2 at) {
    SDL_Event e;
    // Zeroing also sets `which` to 0, which is not SDL_TOUCH_MOUSEID, so HandleEvent does not drop
    // the event as a mirrored touch.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // SDL's fields are whole numbers here, so an injected 10.4 arrives as 10.
    e.button.x = WindowCoordinate(at.x);
    e.button.y = WindowCoordinate(at.y);
    return e;
}

}  // namespace

void Input::InjectPointerDown(glm::vec2 position) { HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, position)); }

void Input::InjectPointerUp(glm::vec2 position) { HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, position)); }

void Input::InjectPointerMove(glm::vec2 position) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = WindowCoordinate(position.x);
    e.motion.y = WindowCoordinate(position.y);
    e.motion.xrel = e.motion.x - WindowCoordinate(pointer_.x);
    e.motion.yrel = e.motion.y - WindowCoordinate(pointer_.y);
    HandleEvent(e);
}

void Input::InjectKey(Key key, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Key::None has no code and becomes SDLK_UNKNOWN, which HandleEvent turns back into None and
    // ignores. The zeroed `repeat` keeps a real key from being skipped as an auto-repeat.
    e.key.keysym.sym = ToKeycode(key);
    HandleEvent(e);
}

void Input::InjectScroll(float notches) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The clamp keeps the cast to Sint32 below in range, and NaN, which clamp would let through,
    // becomes 0. The cast drops fractions, but HandleEvent reads preciseY, so half a notch still
    // counts.
    notches = std::isnan(notches) ? 0 : std::clamp(notches, -1e6f, 1e6f);
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    HandleEvent(e);
}

}  // namespace qt
