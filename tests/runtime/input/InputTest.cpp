// Keys, the one pointer for mouse and touch, the axes, and timed input scripts.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/engine/Engine.h"
#include "runtime/engine/InputHooks.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputScript.h"
#include "tests/TestSupport.h"

using namespace qt;
using qt::test::TestEngine;

namespace {

SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    // Clears the whole union, not just its first member, so whatever a helper below leaves unset
    // reads as zero: a key that is no repeat, a wheel that is not flipped.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e = Blank(type);
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

// SDL keeps motion and button events in different members of the union, so the position has to go
// into the one that matches the type. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e = Blank(type);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not points as for the mouse. A device
// of SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e = Blank(type);
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

struct InputTest : ::testing::Test {
    Log log;
    // Built from log, so log must stay declared above it: members are made in the order of their
    // declaration.
    Input input{log};
    void SetUp() override {
        log.SetEcho(false);
        // Gives the scale for finger positions: the expected points in the touch tests are
        // fractions of 800 and 600.
        input.SetWindowSize(800, 600);
    }
    // Starts a frame and then feeds it its events, so the checks after a call see that frame.
    // Presses and releases last until the next call, while held keys and a held pointer carry
    // over. An empty list is a frame in which nothing arrives.
    void Frame(std::initializer_list<SDL_Event> events) {
        input.BeginFrame();
        for (const SDL_Event& e : events) input.HandleEvent(e);
    }
};

TEST_F(InputTest, KeysReportTransitionsForOneFrameAndBackIsEscape) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_TRUE(input.GetKeyDown(Key::A) && input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_a, true)});  // auto-repeat is not a new press
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));
    Frame({KeyEvent(SDL_KEYUP, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_AC_BACK)});
    EXPECT_TRUE(input.GetKeyUp(Key::A) && input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::A));
    // Nothing arrives here, so the release has to be cleared by the new frame itself.
    Frame({});
    EXPECT_FALSE(input.GetKeyUp(Key::A));
    // A tap inside one frame still shows both edges.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyEvent(SDL_KEYUP, SDLK_LSHIFT)});
    // The two edges are kept apart from the held state, which follows the last event. Without
    // that, the release would wipe out a press from the same frame and the game would miss the
    // tap.
    EXPECT_TRUE(input.GetKeyDown(Key::LeftShift) && input.GetKeyUp(Key::LeftShift));
    EXPECT_FALSE(input.GetKey(Key::LeftShift));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (Key k : {Key::A, Key::Z, Key::Num5, Key::Escape, Key::LeftShift, Key::Right})
        EXPECT_EQ(KeyFromName(KeyName(k)), k);
    // Names must match in full, with no short forms. The script parser test below relies on the
    // same refusal for "at 5 key Esc".
    EXPECT_FALSE(KeyFromName("Esc"));
}

TEST_F(InputTest, TouchMapsToThePointerInWindowPointsAndOnlyTheFirstFingerCounts) {
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
           Mouse(SDL_MOUSEBUTTONDOWN, 400, 150, SDL_TOUCH_MOUSEID),  // SDL's mirror of the touch
           Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});  // a second finger
    EXPECT_TRUE(input.PointerDown() && input.PointerHeld());
    // 0.5 of 800 is 400 and 0.25 of 600 is 150. Had the second finger counted, the pointer would
    // be at (720, 540).
    EXPECT_EQ(input.PointerPosition(), glm::vec2(400, 150));
    Frame({Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
           Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)});
    EXPECT_FALSE(input.PointerDown() || input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(400, 300));
    // The pointer moved from y 150 to y 300, which is 150 points down. The axis is positive
    // upwards and gives a tenth per point, hence -15.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -15.0f);
    Frame({Mouse(SDL_MOUSEBUTTONUP, 400, 300, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(InputTest, MouseHoldsThePointerUntilReleasedAndMirroredTouchIsIgnored) {
    // The mirrored touch is in the middle of the window, so taking it would move the pointer from
    // (10, 20) to (400, 300).
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
    Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Mouse(SDL_MOUSEMOTION, 30, 20)});  // touch while held: not ours
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 20));
    Frame({Mouse(SDL_MOUSEBUTTONUP, 30, 20)});
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    // Press and release in one frame: both edges, nothing held.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5)});
    EXPECT_TRUE(input.PointerDown() && input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    // A release and the next press in one frame: each keeps its own place.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1)});
    // One position would not be enough here: the release at (1, 1) and the press at (50, 60) fall
    // in the same frame, so each edge stores its own. The pointer counts as held because the press
    // came last.
    Frame({Mouse(SDL_MOUSEBUTTONUP, 1, 1), Mouse(SDL_MOUSEBUTTONDOWN, 50, 60)});
    EXPECT_TRUE(input.PointerDown() && input.PointerUp() && input.PointerHeld());
    EXPECT_EQ(input.PointerUpPosition(), glm::vec2(1, 1));
    EXPECT_EQ(input.PointerDownPosition(), glm::vec2(50, 60));
}

TEST_F(InputTest, AxesReadThisFramesMotionAndWheel) {
    SDL_Event wheel = Blank(SDL_MOUSEWHEEL);
    // SDL gives the notches both as a whole number and as a precise value. They are set alike, so
    // the result does not depend on which one is read.
    wheel.wheel.y = 2, wheel.wheel.preciseY = 2;
    SDL_Event flipped = wheel;
    // A flipped wheel reports its direction reversed, so this 1 counts as -1. Together with the 2
    // above that leaves one notch, which the axis gives as 0.1.
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    flipped.wheel.y = 1, flipped.wheel.preciseY = 1;
    // Sets the point from which the next frame's movement is measured.
    Frame({Mouse(SDL_MOUSEMOTION, 100, 100)});
    // Motions within a frame add up: 4 and then 6 points to the right, 10 and then 10 up.
    Frame({Mouse(SDL_MOUSEMOTION, 104, 90), Mouse(SDL_MOUSEMOTION, 110, 80), wheel, flipped});
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);  // 10 points right
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.0f);  // 20 points up
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.1f);
    // The axes give movement within a frame, not a position, so they fall back to 0 when nothing
    // arrives.
    Frame({});
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    // Asked a second time on purpose: an unknown axis reads 0 each time, but the log must hold its
    // warning just once.
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    EXPECT_EQ(log.Count("unknown input axis \"Horizontal\""), 1u);
}

TEST_F(InputTest, InjectedInputTakesThePathOfRealEvents) {
    Frame({});
    // Injected input counts in the frame already open, so the checks follow at once. Fractions are
    // rounded, not cut: 100.4 becomes 100 and 50.6 becomes 51.
    input.InjectPointerDown({100.4f, 50.6f});
    input.InjectKey(Key::Escape, true);
    EXPECT_TRUE(input.PointerDown() && input.GetKeyDown(Key::Escape));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 51));  // window points, as a mouse gives them
    // A finger cannot take the pointer an injected press holds.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.0f, 0.0f));
    Frame({});
    input.InjectPointerMove({110, 51});
    // 10 points from x 100 give 1.0. Had the finger at (0, 0) taken the pointer, the step would
    // have been 110 points and the axis 11.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);
    input.InjectPointerUp();
    input.InjectScroll(-1);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(110, 51));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -0.1f);
    // A drag between points far beyond any window stays in range (no overflow) and moves left.
    Frame({});
    // SDL's mouse positions are ints, and turning a float as large as 1e30 into an int is
    // undefined in C++, so the value has to be limited first. Only the sign of the movement is
    // checked, which leaves the limit itself open.
    input.InjectPointerDown({1e30f, 0});
    input.InjectPointerMove({-1e30f, 0});
    EXPECT_LT(input.GetAxis("Mouse X"), 0);
    input.InjectPointerUp();
}

// --- input scripts ---

TEST(InputScriptParse, BadLinesNameTheLineAndTheReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"# fine\n\nat 10 key Escape\njump 3\n", "input script line 4: unknown action \"jump\""},
        {"at x key A", "input script line 1: bad frame number \"x\" (frames start at 1)"},
        {"at 0 key A", "input script line 1: bad frame number \"0\" (frames start at 1)"},
        {"at 5 key Esc", "input script line 1: unknown key \"Esc\""},
        {"at 5 key-down", "input script line 1: key-down needs one key name"},
        {"at 5", "input script line 1: expected \"at FRAME ACTION ...\""},
        {"at 5 key-up A B", "input script line 1: key-up needs one key name"},
        {"at 5 fly away", "input script line 1: unknown action \"fly\""},
        {"\n\nat 5 drag 1 2 -> 3 over 4", "input script line 3: drag needs \"X Y -> X Y over FRAMES\""},
        {"at 5 drag 1 2 to 3 4 over 4", "input script line 1: drag needs \"X Y -> X Y over FRAMES\""},
        {"at 5 drag 1 2 -> 3 4 over 0", "input script line 1: a drag lasts 1 frame or more"},
        {"at 5 press-button   # no name", "input script line 1: press-button needs an object name"},
        {"at 5 drag inf 0 -> 1 1 over 3", "input script line 1: drag needs \"X Y -> X Y over FRAMES\""},
        {"at 5 key \x1b[2J", "input script line 1: unknown key \"\\x1b[2J\""},
        {"when-shown", "input script line 1: when-shown needs a name"},
        {"when-shown ReviveNoButton", "input script line 1: when-shown needs an action after the name"},
        {"when-shown Dialog timeout 60", "input script line 1: when-shown needs an action after the name"},
        {"wait-shown Dialog timeout 0", "input script line 1: timeout needs a number of frames from 1"},
        {"wait-shown Dialog timeout", "input script line 1: timeout needs a number of frames from 1"},
        {"wait-scene GamePlay press-button X",
         "input script line 1: wait-scene takes no action after it (put it on the next line)"},
        {"when-shown X fly", "input script line 1: unknown action \"fly\""},
        {"pointer-down 10", "input script line 1: pointer-down needs \"X Y\" in window points"},
        {"at 3 scroll up", "input script line 1: scroll needs a number of notches"},
        {"when-shown ResultsDialog screenshot", "input script line 1: screenshot needs a file name"},
        {"wait-frames 0", "input script line 1: wait-frames needs a number of frames from 1"},
        {"background now", "input script line 1: background takes nothing after it"},
        {"rotate 90", "input script line 1: rotate takes nothing after it"},
        {"window 412", "input script line 1: window needs WIDTHxHEIGHT in points, each from 120 to 8192"},
        {"window 100x900", "input script line 1: window needs WIDTHxHEIGHT in points, each from 120 to 8192"},
        {"window 412x915x2", "input script line 1: window needs WIDTHxHEIGHT in points, each from 120 to 8192"},
        {"safe-area 40 0 0",
         "input script line 1: safe-area needs \"LEFT TOP RIGHT BOTTOM\" in window points, none below 0"},
        {"safe-area 40 0 -2 0",
         "input script line 1: safe-area needs \"LEFT TOP RIGHT BOTTOM\" in window points, none below 0"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A failed parse gives back no script at all, even when other lines of the text were good,
        // and the reason arrives through error.
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Files that are no script, or that would never end: refused in one line, read no further.
    qt::test::TempDir dir;
    // A pipe that nobody writes to: a plain open for reading would wait for ever, so the kind of
    // file has to be checked before its content.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    qt::test::WriteFile(dir / "huge", "at 1 key Escape\n");
    // Grows the file to one byte past the limit. Its first line is a valid script line, so the
    // size has to be what refuses it.
    std::filesystem::resize_file(dir / "huge", InputScript::kMaxBytes + 1);  // then zero bytes
    const std::pair<std::string, std::string> files[] = {
        {"/nonexistent/script.txt", "cannot read input script /nonexistent/script.txt"},
        {dir.path(), "input script \"" + dir.path() + "\" is a folder, not a file"},
        {"/dev/zero", "input script \"/dev/zero\" is not a regular file"},
        {dir / "pipe", "input script \"" + (dir / "pipe") + "\" is not a regular file"},
        {dir / "huge", "input script \"" + (dir / "huge") + "\" is larger than 4 MiB"},
    };
    for (const auto& [path, line] : files) {
        std::string error;
        EXPECT_FALSE(InputScript::Load(path, error)) << path;
        EXPECT_EQ(error, line);
    }
}

TEST(InputScriptParse, ReadsEveryActionInFrameOrder) {
    std::string error;
    // The frames are out of order on purpose, and the lines mix a Windows line ending, leading
    // spaces and a trailing comment, none of which may end up in a name or a number.
    auto script = InputScript::Parse(
        "at 300 key-up Escape   # trailing comment\r\n"
        "at 120 press-button Pause Button\n"
        "  at 200 drag 1.5 2.0 -> -1.0 0.5 over 30\n"
        "at 120 key Space\n"
        "safe-area 44 0 12.5 21\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->Actions();
    // The order is now by frame: 120, 120, 200, 300. The safe-area line has no frame and stays
    // behind the timed lines written above it.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4].kind, InputScript::Kind::SafeArea);
    EXPECT_EQ(a[4].insets, (Insets{44, 0, 12.5f, 21}));
    // The name is the rest of the line, inner space included, so it needs no quotes here.
    EXPECT_EQ(a[0].button, "Pause Button");
    EXPECT_EQ(a[1].kind, InputScript::Kind::KeyTap);  // same frame: file order
    EXPECT_EQ(a[1].key, Key::Space);
    EXPECT_EQ(a[2].kind, InputScript::Kind::Drag);
    EXPECT_EQ(a[2].from, glm::vec2(1.5f, 2.0f));
    EXPECT_EQ(a[2].to, glm::vec2(-1.0f, 0.5f));
    EXPECT_EQ(a[2].over, 30);
    EXPECT_EQ(a[3].line, 1);
    EXPECT_EQ(a[3].frame, 300);

    // The timed line keeps its place between the untimed ones and is not moved ahead of
    // focus-lost.
    script = InputScript::Parse("focus-lost\nat 9 foreground\nwindow 412x915\nrotate\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Actions().size(), 4u);
    EXPECT_EQ(script->Actions()[0].kind, InputScript::Kind::Life);
    EXPECT_EQ(script->Actions()[0].life, LifeEvent::FocusLost);
    EXPECT_EQ(script->Actions()[1].life, LifeEvent::Foreground);
    EXPECT_EQ(script->Actions()[2].kind, InputScript::Kind::Window);
    EXPECT_EQ(script->Actions()[2].size, glm::ivec2(412, 915));
    EXPECT_EQ(script->Actions()[3].size, glm::ivec2(0, 0)) << "rotate: the size it has, turned";
}

// Records what the game sees of the input each frame, and drags its object with the pointer.
class InputRecorder : public Component {
public:
    std::vector<std::string> lines;
    void Update() override {
        Input& in = engine().input();
        const auto frame = time().frameCount;
        // Within one frame the lines follow the order of these checks, not the order of the
        // events. On frame 4 of the session below the release comes first, yet "down" is written
        // before "up".
        if (in.PointerDown())
            lines.push_back(
                fmt::format("{} down {} {}", frame, in.PointerDownPosition().x, in.PointerDownPosition().y));
        // The frame of a press is left out, so a press alone does not move the object. The frame
        // of the release is included, so the object ends where the pointer was let go.
        if ((in.PointerHeld() || in.PointerUp()) && !in.PointerDown())
            transform().SetLocalPosition(glm::vec3(WindowToWorld(in.PointerPosition()), 0));
        if (in.PointerUp())
            lines.push_back(fmt::format("{} up {} {}", frame, in.PointerUpPosition().x, in.PointerUpPosition().y));
        for (Key k : {Key::Escape, Key::A})
            if (in.GetKeyDown(k) || in.GetKeyUp(k))
                lines.push_back(fmt::format("{} {} {}", frame, KeyName(k), in.GetKeyDown(k) ? "down" : "up"));
    }
    // World units become window points at 100 to the unit, with the world's origin at (640, 360)
    // and y turned over, since it grows downwards in a window. So (1.5, 2) becomes (790, 160).
    // WindowToWorld must stay the exact reverse, or the final positions no longer match the
    // script's.
    static glm::vec2 WorldToWindow(glm::vec2 w) { return {640 + 100 * w.x, 360 - 100 * w.y}; }
    static glm::vec2 WindowToWorld(glm::vec2 p) { return {(p.x - 640) / 100, (360 - p.y) / 100}; }
};

// Holds copies of the results, because the engine and its recorder are gone once RunScript
// returns.
struct ScriptRun {
    std::vector<std::string> lines;
    glm::vec3 position;
    std::vector<std::string> warnings;
};

// Makes a new engine for each run, so two runs of one text share no state. The frame count must
// reach past the script's last action, since the script is expected to be finished at the end.
ScriptRun RunScript(const std::string& text, int frames) {
    TestEngine t;
    auto* recorder = t.scene().CreateObject("dragged")->AddComponent<InputRecorder>();
    std::string error;
    auto parsed = InputScript::Parse(text, error);
    EXPECT_TRUE(parsed) << error;
    // Shared, because the script is still asked whether it has finished after it was handed to
    // PlayInputScript.
    auto script = std::make_shared<InputScript>(std::move(*parsed));
    // Drags are written in world units and need this mapping. The button locator below answers in
    // window points, which reach the pointer as they are.
    script->SetWorldToWindow(InputRecorder::WorldToWindow);
    script->SetButtonLocator([](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "PauseButton") return glm::vec2(1200, 40);
        return std::nullopt;
    });
    PlayInputScript(*t.engine, script);
    t.Frames(frames);
    EXPECT_TRUE(script->Finished());
    ScriptRun run{recorder->lines, recorder->transform().LocalPosition(), {}};
    for (const auto& e : t->log().Entries())
        if (e.level == LogLevel::Warning) run.warnings.push_back(e.text);
    return run;
}

// The button press goes down on frame 3 and up on frame 4, the frame on which the drag presses, so
// the session covers a release and a new press in one frame. A plain "key" is a tap: down on 10,
// up on 11.
const char* kSession =
    "at 3 press-button PauseButton\n"
    "at 4 drag 1.5 2.0 -> -1.0 0.5 over 4\n"
    "at 10 key Escape\n"
    "at 10 key-down A\n"
    "at 12 key-up A\n"
    "at 13 press-button Missing\n";

TEST(InputScriptPlay, InjectsOnTheNamedFramesInOrder) {
    ScriptRun run = RunScript(kSession, 15);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"3 down 1200 40", "4 down 790 160",
                                                   "4 up 1200 40",  // the press ends where it began
                                                   "8 up 540 310",  // 4 moves, released at the end point
                                                   "10 Escape down", "10 A down", "11 Escape up", "12 A up"}));
    // The release at (540, 310) turned back into world units: (540 - 640) / 100 is -1 and (360 -
    // 310) / 100 is 0.5, the end point in the script.
    EXPECT_FLOAT_EQ(run.position.x, -1.0f);
    EXPECT_FLOAT_EQ(run.position.y, 0.5f);
    // A missing button costs one warning and does not stop the script, which RunScript still
    // expects to finish.
    EXPECT_EQ(run.warnings, (std::vector<std::string>{"input script line 6: no button named \"Missing\" on screen"}));
}

TEST(InputScriptPlay, ReplayingAScriptGivesTheSameSession) {
    ScriptRun first = RunScript(kSession, 15);
    ScriptRun second = RunScript(kSession, 15);
    EXPECT_EQ(first.lines, second.lines);
    // Compared exactly, without a tolerance: a replay must give the same floats, not close ones.
    EXPECT_EQ(first.position, second.position);
}

// A drag to a point far beyond any window (2^31 pixels and more) stays a drag: no overflow.
TEST(InputScriptPlay, ADragFarOffScreenEndsHeldAtTheLimit) {
    ScriptRun run = RunScript("at 2 drag 0 0 -> 1e12 -1e12 over 2\n", 6);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0], "2 down 640 360");
    // The end point maps to about 1e14 window points on both axes, y being turned over. Both are
    // expected to stop at 1e9, which still fits a 32-bit int.
    const glm::vec2 limit = InputRecorder::WindowToWorld({1e9f, 1e9f});
    EXPECT_FLOAT_EQ(run.position.x, limit.x);
    EXPECT_FLOAT_EQ(run.position.y, limit.y);
}

// Waits hold the steps after them until the screen shows what they wait for; a wait that
// runs out stops the script with one line and quits the engine.
TEST(InputScriptPlay, WaitsForTheSceneAndTheButtonThenGivesUpOnWhatNeverComes) {
    TestEngine t;
    auto* recorder = t.scene().CreateObject("dragged")->AddComponent<InputRecorder>();
    std::string error;
    auto parsed = InputScript::Parse(
        "wait-scene Menu timeout 50\n"
        "when-shown PauseButton press-button PauseButton\n"
        "key Escape\n"
        "wait-shown \"Lock Dialog\" timeout 5\n"
        "at 2 key A\n",
        error);
    ASSERT_TRUE(parsed) << error;
    auto script = std::make_shared<InputScript>(std::move(*parsed));
    Engine& engine = *t.engine;
    // The answers depend on the frame count, so the waits end at known points: the scene is "Menu"
    // from frame 5 and the button is there from frame 8. The press then shows on frame 9.
    script->SetSceneName([&engine] { return engine.time().frameCount >= 5 ? "Menu" : "Splash"; });
    script->SetButtonLocator([&engine](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "PauseButton" && engine.time().frameCount >= 8) return glm::vec2(1200, 40);
        return std::nullopt;
    });
    PlayInputScript(engine, script);
    // Runs well past the failure on frame 17, so that a key from the last line would have time to
    // show up.
    t.Frames(30);
    // The key waits for the press to end; the "at" line past the failed wait never runs.
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"9 down 1200 40", "10 up 1200 40", "11 Escape down", "12 Escape up"}));
    // The last wait starts once the Escape tap has ended on frame 12, and its 5 frames run out on
    // frame 17.
    EXPECT_EQ(script->Failure(),
              "input script line 4: \"Lock Dialog\" was not shown within 5 frames (frame 17, scene \"Menu\")");
    EXPECT_TRUE(engine.QuitRequested());
    // Giving up is not finishing: a script that failed leaves its reason in Failure() and stays
    // unfinished.
    EXPECT_FALSE(script->Finished());
}

}  // namespace
