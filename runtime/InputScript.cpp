/*
 * Reads a text script of timed actions and plays it into Input frame by frame. Parse checks each
 * line and sorts the actions by frame; Load does the same from a file. Install adds an engine hook
 * that calls Play once per frame, where due actions move from the sorted list to the running list.
 * Step then advances each running action by one frame until it reports that it is done. Button
 * presses and drags need the locator and the conversion to be set before they come due, or they
 * end with a warning.
 */
#include "runtime/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "runtime/CharConv.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace qt {

namespace {

// The words are views into the line, so the text behind it must outlive them. Runs of spaces and
// tabs count as one gap, and no empty word is produced.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up, so "30x" is refused even though it starts with a number.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    auto [end, ec] = FromChars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The text after the first `count` words: a button name may hold spaces.
std::string_view RestAfterWords(std::string_view line, int count) {
    // Skips a gap and then a word, count times. For "at 120 press-button Big Red" and a count of
    // 3, "Big Red" remains.
    size_t i = 0;
    for (int w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    return Trim(line.substr(i));
}

// Fills the action from the words after "at FRAME"; returns the reason when they are wrong.
std::string ParseAction(std::string_view line, const std::vector<std::string_view>& w, InputScript::Action& a) {
    using Kind = InputScript::Kind;
    // The caller has checked that there are at least three words.
    const std::string_view verb = w[2];
    if (verb == "press-button") {
        a.kind = Kind::PressButton;
        a.button = std::string(RestAfterWords(line, 3));
        return a.button.empty() ? "press-button needs an object name" : "";
    }
    if (verb == "drag") {
        a.kind = Kind::Drag;
        // The size test comes first because the other tests index up to w[9]. "at 200 drag 1.5 2.0
        // -> -1.0 0.5 over 30" has exactly 10 words, so the arrow and the minus sign need spaces
        // around them as shown.
        bool ok = w.size() == 10 && ParseNumber(w[3], a.from.x) && ParseNumber(w[4], a.from.y) && w[5] == "->" &&
                  ParseNumber(w[6], a.to.x) && ParseNumber(w[7], a.to.y) && w[8] == "over" && ParseNumber(w[9], a.over);
        if (!ok) return "drag needs \"X Y -> X Y over FRAMES\"";
        // StepDrag divides by this length, so zero must not get through.
        return a.over < 1 ? "a drag lasts 1 frame or more" : "";
    }
    // The two arrays are matched by index and must keep the same order.
    const Kind keyKinds[] = {Kind::KeyDown, Kind::KeyUp, Kind::KeyTap};
    const std::string_view keyVerbs[] = {"key-down", "key-up", "key"};
    for (int i = 0; i < 3; ++i) {
        if (verb != keyVerbs[i]) continue;
        a.kind = keyKinds[i];
        if (w.size() != 4) return std::string(verb) + " needs one key name";
        std::optional<Key> key = KeyFromName(w[3]);
        if (!key) return "unknown key \"" + std::string(w[3]) + "\"";
        a.key = *key;
        return "";
    }
    return "unknown action \"" + std::string(verb) + "\"";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        std::string_view line = raw;
        // Without a "#", find returns npos and substr keeps the whole line. A "#" inside a button
        // name also starts a comment.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // These views point into raw and are valid only until the next getline; the action keeps
        // its own copy of the button name.
        std::vector<std::string_view> w = Words(line);
        Action a;
        a.line = number;
        std::string reason;
        if (w.size() < 3 || w[0] != "at")
            reason = "expected \"at FRAME ACTION ...\"";
        else if (!ParseNumber(w[1], a.frame) || a.frame < 1)
            reason = "bad frame number \"" + std::string(w[1]) + "\" (frames start at 1)";
        else
            reason = ParseAction(line, w, a);
        if (!reason.empty()) {
            error = "input script line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        script.actions_.push_back(std::move(a));
    }
    // Play walks the list once from the front, so it must be in frame order. The stable sort keeps
    // file order for actions on the same frame.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& x, const Action& y) { return x.frame < y.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read input script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

void InputScript::Install(Engine& engine, std::shared_ptr<InputScript> script) {
    // The hook holds a share of the script, which keeps it alive as long as the hook, but it only
    // refers to the engine.
    engine.AddFrameHook([&engine, script] {
        // Hooks run before the clock advances: the frame about to run is the next number.
        script->Play(engine.time().frameCount + 1, engine.input(), engine.log());
    });
}

void InputScript::Play(std::int64_t frame, Input& input, Log& log) {
    // lastFrame_ starts at 0, so frame 1 is the first to play. If frame numbers jump, actions due
    // in the gap start on this frame rather than being lost.
    if (frame <= lastFrame_) return;
    lastFrame_ = frame;
    while (next_ < actions_.size() && actions_[next_].frame <= frame) running_.push_back({next_++});
    // Older actions step first, so a press that ends here releases before a new one starts.
    std::erase_if(running_, [&](Running& run) { return Step(run, input, log); });
}

bool InputScript::Step(Running& run, Input& input, Log& log) {
    const Action& a = actions_[run.action];
    // The count goes up before the switch, so step is 0 on the first frame of the action. A key
    // tap goes down at step 0 and up at step 1, which ends it.
    const int step = run.step++;
    switch (a.kind) {
        case Kind::KeyDown: input.InjectKey(a.key, true); return true;
        case Kind::KeyUp: input.InjectKey(a.key, false); return true;
        case Kind::KeyTap: input.InjectKey(a.key, step == 0); return step > 0;
        case Kind::Drag: return StepDrag(run, input, log);
        case Kind::PressButton: break;
    }
    if (step > 0) {
        // Released at the point stored on the way down, even if the button has since moved or
        // gone.
        input.InjectPointerUp(run.at);
        return true;
    }
    // The button is looked up when the press is due, not when the script is parsed, so it may
    // appear during play.
    std::optional<glm::vec2> at = locator_ ? locator_(a.button) : std::nullopt;
    if (!at) {
        log.Warning("input script line " + std::to_string(a.line) + ": no button named \"" + a.button + "\" on screen");
        return true;
    }
    run.at = *at;
    input.InjectPointerDown(run.at);
    return false;
}

bool InputScript::StepDrag(Running& run, Input& input, Log& log) {
    const Action& a = actions_[run.action];
    // Step has already counted this frame, so one is taken off to get back to 0 on the first.
    const int step = run.step - 1;
    if (!worldToWindow_) {
        log.Warning("input script line " + std::to_string(a.line) + ": no world-to-window conversion for drag");
        return true;
    }
    // Halfway through the drag from (1.5, 2.0) to (-1.0, 0.5) over 30, step 15 gives (0.25, 1.25).
    // The last step uses the target itself, free of rounding error.
    glm::vec2 world = step == a.over ? a.to : a.from + (a.to - a.from) * (float(step) / float(a.over));
    glm::vec2 at = worldToWindow_(world);
    if (step == 0) {
        input.InjectPointerDown(at);
        return false;
    }
    input.InjectPointerMove(at);
    // The last step both moves and releases, so a drag over 30 started on frame 200 ends on frame
    // 230.
    if (step < a.over) return false;
    input.InjectPointerUp(at);
    return true;
}

}  // namespace qt
