/*
 * Parses a text with one action per line and plays it into Input frame by frame. ParseLine fills
 * an Action with a gate, which says when it may start, and a kind, which says what it does; the
 * first bad line ends parsing with its number and the reason. In each frame Play lets StartDue
 * move actions whose gate is open into running_, then Step advances each of them until it reports
 * that it is done. Hooks answer what the script cannot know, such as where a named object is. A
 * wait that runs out sets failure_, and Play does nothing from then on.
 */
#include "runtime/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "runtime/core/CharConv.h"
#include "runtime/core/Log.h"

namespace qt {

namespace {

// A word of a line, and where it ends in the line; a word in double quotes may hold spaces.
struct Word {
    std::string text;
    // The offset just past the word, and past the closing quote if it has one; RestAfter cuts the
    // original line there to keep the spacing inside a name.
    size_t end;
    bool quoted = false;
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::vector<Word> Words(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i == line.size()) break;
        if (line[i] == '"') {
            // A quote that is never closed is no error: the word is then read as a plain one, with
            // the quote as its first character.
            size_t close = line.find('"', i + 1);
            if (close != std::string_view::npos) {
                words.push_back({std::string(line.substr(i + 1, close - i - 1)), close + 1, true});
                i = close + 1;
                continue;
            }
        }
        size_t start = i;
        while (i < line.size() && !Blank(line[i])) ++i;
        words.push_back({std::string(line.substr(start, i - start)), i});
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    auto [end, ec] = FromChars(word.data(), word.data() + word.size(), out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;
    // The whole word has to be the number, so "12px" is refused although it starts with one.
    return ec == std::errc() && end == word.data() + word.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The rest of the line after word `i`: a button name may hold spaces, with or without quotes.
std::string RestAfter(std::string_view line, const std::vector<Word>& w, size_t i) {
    // Quotes are removed only when one quoted word is all that follows. Otherwise the text is
    // taken as it stands: press-button Big Play gives "Big Play".
    if (w.size() == i + 2 && w[i + 1].quoted) return w[i + 1].text;
    return std::string(Trim(line.substr(w[i].end)));
}

// Fills the action from the words from `i` on; returns the reason when they are wrong.
std::string ParseAction(std::string_view line, const std::vector<Word>& w, size_t i, InputScript::Action& a) {
    using Kind = InputScript::Kind;
    const std::string& verb = w[i].text;
    // Needs i to be the index of an existing word, or the subtraction wraps around. ParseLine sees
    // to that: "at" asks for three words, and a wait without an action returns before it gets
    // here.
    const size_t args = w.size() - i - 1;
    auto number = [&](size_t k, auto& out) { return ParseNumber(w[i + k].text, out); };
    // The rest of the line names what the action takes: an object on screen, a file.
    const std::tuple<const char*, Kind, const char*> namedVerbs[] = {
        {"press-button", Kind::PressButton, "an object name"}, {"screenshot", Kind::Screenshot, "a file name"}};
    for (const auto& [name, kind, what] : namedVerbs) {
        if (verb != name) continue;
        a.kind = kind;
        a.button = RestAfter(line, w, i);
        return a.button.empty() ? verb + " needs " + what : "";
    }
    if (verb == "drag") {
        a.kind = Kind::Drag;
        // The count is tested first, since the later tests index words up to i + 7 and would run
        // past the end of a shorter line.
        bool ok = args == 7 && number(1, a.from.x) && number(2, a.from.y) && w[i + 3].text == "->" &&
                  number(4, a.to.x) && number(5, a.to.y) && w[i + 6].text == "over" && number(7, a.over);
        if (!ok) return "drag needs \"X Y -> X Y over FRAMES\"";
        return a.over < 1 ? "a drag lasts 1 frame or more" : "";
    }
    const std::pair<const char*, Kind> pointerVerbs[] = {
        {"pointer-down", Kind::PointerDown}, {"pointer-move", Kind::PointerMove}, {"pointer-up", Kind::PointerUp}};
    for (const auto& [name, kind] : pointerVerbs) {
        if (verb != name) continue;
        a.kind = kind;
        return args == 2 && number(1, a.from.x) && number(2, a.from.y) ? "" : verb + " needs \"X Y\" in window points";
    }
    // The names of the life events are verbs themselves, so a line can be just "background" or
    // "focus-lost".
    if (std::optional<LifeEvent> life = LifeEventFromName(verb)) {
        a.kind = Kind::Life;
        a.life = *life;
        return args == 0 ? "" : verb + " takes nothing after it";
    }
    if (verb == "rotate") {
        a.kind = Kind::Window;
        // Shares its kind with "window" but leaves a.size untouched, so the windowSizer_ hook gets
        // the size an Action starts with.
        return args == 0 ? "" : "rotate takes nothing after it";
    }
    if (verb == "window") {
        a.kind = Kind::Window;
        const std::string& size = args == 1 ? w[i + 1].text : "";
        const size_t x = size.find('x');
        // "800x600" is split at the first x into 800 and 600. Both limits are allowed values, so
        // 120x8192 passes.
        bool ok = x != std::string::npos && ParseNumber(std::string_view(size).substr(0, x), a.size.x) &&
                  ParseNumber(std::string_view(size).substr(x + 1), a.size.y) && a.size.x >= 120 && a.size.y >= 120 &&
                  a.size.x <= 8192 && a.size.y <= 8192;
        return ok ? "" : "window needs WIDTHxHEIGHT in points, each from 120 to 8192";
    }
    if (verb == "wait-frames") {
        a.kind = Kind::Delay;
        bool ok = args == 1 && number(1, a.over) && a.over >= 1;
        return ok ? "" : "wait-frames needs a number of frames from 1";
    }
    if (verb == "safe-area") {
        a.kind = Kind::SafeArea;
        Insets& in = a.insets;
        // A missing or unreadable number stops the chain before the smallest of the four sides is
        // compared with 0.
        bool ok = args == 4 && number(1, in.left) && number(2, in.top) && number(3, in.right) && number(4, in.bottom) &&
                  std::min({in.left, in.top, in.right, in.bottom}) >= 0;
        return ok ? "" : "safe-area needs \"LEFT TOP RIGHT BOTTOM\" in window points, none below 0";
    }
    if (verb == "scroll") {
        a.kind = Kind::Scroll;
        return args == 1 && number(1, a.notches) ? "" : "scroll needs a number of notches";
    }
    const std::pair<const char*, Kind> keyVerbs[] = {
        {"key-down", Kind::KeyDown}, {"key-up", Kind::KeyUp}, {"key", Kind::KeyTap}};
    for (const auto& [name, kind] : keyVerbs) {
        if (verb != name) continue;
        a.kind = kind;
        if (args != 1) return verb + " needs one key name";
        std::optional<Key> key = KeyFromName(w[i + 1].text);
        if (!key) return "unknown key " + Quoted(w[i + 1].text);
        a.key = *key;
        return "";
    }
    return "unknown action " + Quoted(verb);
}

// "when-shown NAME [timeout F] ACTION", "wait-shown NAME [timeout F]", "wait-scene NAME [timeout F]":
// the gate, and in `i` where the action starts.
std::string ParseWait(const std::vector<Word>& w, size_t& i, InputScript::Action& a) {
    const std::string& verb = w[0].text;
    a.gate = verb == "wait-scene" ? InputScript::Gate::WhenScene : InputScript::Gate::WhenShown;
    if (w.size() < 2 || w[1].text.empty()) return verb + " needs a name";
    // Only one word is taken as the name, so a name with spaces needs quotes here, unlike after
    // press-button.
    a.waitFor = w[1].text;
    i = 2;
    if (i < w.size() && w[i].text == "timeout") {
        if (i + 1 >= w.size() || !ParseNumber(w[i + 1].text, a.timeout) || a.timeout < 1)
            return "timeout needs a number of frames from 1";
        // Steps over "timeout" and its number. In "when-shown Play timeout 30 press-button Play"
        // the action then starts at word 4.
        i += 2;
    }
    if (verb == "when-shown") return i < w.size() ? "" : "when-shown needs an action after the name";
    return i < w.size() ? verb + " takes no action after it (put it on the next line)" : "";
}

bool IsWait(const std::string& verb) { return verb == "when-shown" || verb == "wait-shown" || verb == "wait-scene"; }

// One line into an action; the reason when it is wrong.
std::string ParseLine(std::string_view line, InputScript::Action& a) {
    std::vector<Word> w = Words(line);
    size_t i = 0;
    // The first word exists because Parse skips lines that are empty after trimming. Gates do not
    // combine: in "at 5 wait-shown Play" the second verb goes to ParseAction, which does not know
    // it.
    if (w[0].text == "at") {
        a.gate = InputScript::Gate::AtFrame;
        if (w.size() < 3) return "expected \"at FRAME ACTION ...\"";
        if (!ParseNumber(w[1].text, a.frame) || a.frame < 1)
            return "bad frame number " + Quoted(w[1].text) + " (frames start at 1)";
        i = 2;
    } else if (IsWait(w[0].text)) {
        // For wait-shown and wait-scene a good line ends here with an empty reason, as there is no
        // action left to parse.
        if (std::string reason = ParseWait(w, i, a); !reason.empty() || i == w.size()) return reason;
    }
    return ParseAction(line, w, i, a);
}

// Consecutive "at" steps may be written in any order: they run by frame (file order within one).
void SortFrameRuns(std::vector<InputScript::Action>& actions) {
    auto isAt = [](const InputScript::Action& a) { return a.gate == InputScript::Gate::AtFrame; };
    for (auto run = actions.begin(); run != actions.end();) {
        run = std::find_if(run, actions.end(), isAt);
        auto end = std::find_if_not(run, actions.end(), isAt);
        std::stable_sort(run, end, [](const auto& x, const auto& y) { return x.frame < y.frame; });
        run = end;
    }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        std::string_view line = raw;
        // A "#" starts a comment wherever it stands, even between quotes. Trim also takes the "\r"
        // that files with Windows line ends leave behind.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        Action a;
        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        // It stays with the action when SortFrameRuns moves it.
        a.line = number;
        if (std::string reason = ParseLine(line, a); !reason.empty()) {
            error = "input script line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.actions_.push_back(std::move(a));
    }
    SortFrameRuns(script.actions_);
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = "input script " + Quoted(path) + " is a folder, not a file";
        return std::nullopt;
    }
    // A pipe or a device (/dev/zero) may never end: only a file of a known size is read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "input script " + Quoted(path) + " is not a regular file";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    // Room for one byte more than allowed: if that byte gets filled, the file is too large, and no
    // more than this is ever read.
    std::string text(kMaxBytes + 1, '\0');
    if (file) file.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer also puts the stream in a failed state, but with eof set.
    // Failure without eof means that it could not be opened or read.
    if (!file && !file.eof()) {
        error = "cannot read input script " + path;
        return std::nullopt;
    }
    text.resize(size_t(file.gcount()));
    if (text.size() > kMaxBytes) {
        error = fmt::format("input script {} is larger than {} MiB", Quoted(path), kMaxBytes >> 20);
        return std::nullopt;
    }
    return Parse(text, error);
}

// Hooks that are already set win, so a caller can install its own first and have only the gaps
// filled.
void InputScript::FillMissing(Hooks hooks) {
    if (!locator_) locator_ = std::move(hooks.locator);
    if (!worldToWindow_) worldToWindow_ = std::move(hooks.worldToWindow);
    if (!sceneName_) sceneName_ = std::move(hooks.sceneName);
    if (!screenshot_) screenshot_ = std::move(hooks.screenshot);
    if (!lifeSender_) lifeSender_ = std::move(hooks.lifeSender);
    if (!windowSizer_) windowSizer_ = std::move(hooks.windowSizer);
    if (!safeArea_) safeArea_ = std::move(hooks.safeArea);
}

void InputScript::Play(std::int64_t frame, Input& input, Log& log) {
    // A frame already played, or an earlier one, is ignored, so a second call in the same frame
    // does not advance the actions twice.
    if (frame <= lastFrame_ || !failure_.empty()) return;
    if (lastFrame_ == 0) waitingSince_ = frame;  // the first wait counts from the first frame played
    lastFrame_ = frame;
    StartDue(frame);
    // Older actions step first, so a press that ends here releases before a new one starts.
    std::erase_if(running_, [&](Running& run) { return Step(run, input, log); });
}

bool InputScript::GateOpen(const Action& a, std::int64_t frame) const {
    switch (a.gate) {
        case Gate::AtFrame:
            return frame >= a.frame;
        case Gate::AfterPrevious:
            return true;
        case Gate::WhenShown:
            // Without a locator the gate stays closed, and the wait ends by its timeout.
            return locator_ && locator_(a.waitFor).has_value();
        case Gate::WhenScene:
            return sceneName_ && sceneName_() == a.waitFor;
    }
    return false;
}

void InputScript::StartDue(std::int64_t frame) {
    while (next_ < actions_.size()) {
        const Action& a = actions_[next_];
        // A step without "at" follows the actions before it: a press ends before the next begins.
        if (a.gate != Gate::AtFrame && !running_.empty()) {
            // Moves the start of the wait along while earlier actions run, so their time does not
            // count against the timeout.
            waitingSince_ = frame;
            return;
        }
        if (!GateOpen(a, frame)) {
            const bool waits = a.gate == Gate::WhenShown || a.gate == Gate::WhenScene;
            // The gate is tested before the time. Waiting since frame 40 with a timeout of 60, an
            // object that appears in frame 100 is still in time; if it is not there then, the
            // script fails. Since running_ is empty whenever a wait is tested, no press or drag is
            // cut off halfway.
            if (waits && frame - waitingSince_ >= a.timeout) {
                const std::string what = a.gate == Gate::WhenScene ? "the scene " + Quoted(a.waitFor) + " did not start"
                                                                   : Quoted(a.waitFor) + " was not shown";
                failure_ = fmt::format("input script line {}: {} within {} frames (frame {}{})", a.line, what,
                                       a.timeout, frame, sceneName_ ? ", scene " + Quoted(sceneName_()) : "");
            }
            return;
        }
        // A plain wait has nothing to run and is not added, so the step after it can start in this
        // same frame. Any other action fills running_ and holds back a following step without "at"
        // until a later frame.
        if (a.kind != Kind::Wait) running_.push_back({next_});
        ++next_;
        waitingSince_ = frame;
    }
}

bool InputScript::Step(Running& run, Input& input, Log& log) {
    const Action& a = actions_[run.action];
    // `step` is the count before this call, 0 in the first frame, while run.step is already one
    // higher. StepPress and StepDrag read run.step, so they see 1 in their first frame.
    const int step = run.step++;
    switch (a.kind) {
        case Kind::KeyDown:
            input.InjectKey(a.key, true);
            return true;
        case Kind::KeyUp:
            input.InjectKey(a.key, false);
            return true;
        case Kind::KeyTap:
            input.InjectKey(a.key, step == 0);
            // The key goes down in one frame and up in the next played one, so the game sees it
            // held in between.
            return step > 0;
        case Kind::PointerDown:
            input.InjectPointerDown(a.from);
            return true;
        case Kind::PointerMove:
            input.InjectPointerMove(a.from);
            return true;
        case Kind::PointerUp:
            input.InjectPointerUp(a.from);
            return true;
        case Kind::Scroll:
            input.InjectScroll(a.notches);
            return true;
        case Kind::Delay:
            // With wait-frames 3 started in frame 10, run.step reaches 3 in frame 12, and the next
            // step without "at" starts in frame 13.
            return run.step >= a.over;  // the steps after it wait until it is done
        case Kind::Screenshot:
            if (screenshot_)
                screenshot_(a.button);
            else
                log.Warning("input script line " + std::to_string(a.line) + ": no screen to take a picture of");
            return true;
        case Kind::Life:
            if (lifeSender_) lifeSender_(a.life);
            return true;
        case Kind::Window:
            if (windowSizer_) windowSizer_(a.size);
            return true;
        case Kind::SafeArea:
            if (safeArea_) safeArea_(a.insets);
            return true;
        case Kind::Drag:
            return StepDrag(run, input, log);
        case Kind::PressButton:
            return StepPress(run, input, log);
        case Kind::Wait:
            return true;
    }
    return true;
}

bool InputScript::StepPress(Running& run, Input& input, Log& log) {
    const Action& a = actions_[run.action];
    // From the second frame on it only releases, at the point stored by the press, so the button
    // may have moved or gone in the meantime.
    if (run.step > 1) {
        input.InjectPointerUp(run.at);
        return true;
    }
    std::optional<glm::vec2> at = locator_ ? locator_(a.button) : std::nullopt;
    if (!at) {
        log.Warning("input script line " + std::to_string(a.line) + ": no button named " + Quoted(a.button) +
                    " on screen");
        // A missing button ends this action with a warning but not the script. Use when-shown to
        // wait for the button instead.
        return true;
    }
    run.at = *at;
    input.InjectPointerDown(run.at);
    return false;
}

bool InputScript::StepDrag(Running& run, Input& input, Log& log) {
    const Action& a = actions_[run.action];
    const int step = run.step - 1;
    if (!worldToWindow_) {
        log.Warning("input script line " + std::to_string(a.line) + ": no world-to-window conversion for drag");
        return true;
    }
    // Positions are in world units, and the last step takes a.to itself, free of rounding. From x
    // 0 to 8 over 4 the steps are 0, 2, 4, 6 and 8, so the drag touches five frames: the press and
    // four moves.
    glm::vec2 world = step == a.over ? a.to : a.from + (a.to - a.from) * (float(step) / float(a.over));
    // Converted anew in every frame, so the pointer follows the world path even if the hook's
    // answer for a point changes during the drag.
    glm::vec2 at = worldToWindow_(world);
    if (step == 0) {
        input.InjectPointerDown(at);
        return false;
    }
    input.InjectPointerMove(at);
    if (step < a.over) return false;
    // The release comes in the same frame as the last move and at the same point, so the drag ends
    // exactly on its target.
    input.InjectPointerUp(at);
    return true;
}

}  // namespace qt
