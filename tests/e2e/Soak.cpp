/*
 * Drives a game engine with seeded random input and watches every frame for a run that cannot go
 * on. SoakRun derives the starting state from the seed, then alternates one engine frame with one
 * look by the detector. Inside each frame the player's hook runs one queued step and plans a new
 * action once the queue is empty. The two share no state of their own: the detector reads presses
 * back from the engine's input, and both take what can be pressed from ReachableControls.
 */
#include "tests/e2e/Soak.h"

#include <algorithm>

#include <fmt/format.h>

#include "runtime/core/Platform.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/UIText.h"
#include "runtime/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/TestSupport.h"

namespace qt::test {

std::vector<ReachableControl> ReachableControls(Engine& engine) {
    std::vector<ReachableControl> found;
    Scene& scene = engine.scene();
    for (Selectable* control : scene.FindObjectsOfType<Selectable>()) {
        RectTransform* rect = control->gameObject().GetComponent<RectTransform>();
        // A missing rect gives a null canvas, so the one check below covers both.
        Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!control->IsInteractable() || !canvas) continue;
        const glm::vec2 at = canvas->ToWindowPoint(rect->WorldRect().Center());
        // The hit test at the centre decides, so a control covered there is left out even if its
        // edges could still be pressed.
        if (engine.ui().ControlAt(scene, at) == control) found.push_back({control->gameObject().name, at});
    }
    return found;
}

bool LoadingShown(Scene& scene) {
    for (UIText* text : scene.FindObjectsOfType<UIText>())
        if (text->text.starts_with("LOADING")) return true;
    return false;
}

std::optional<std::string> StuckDetector::Observe(Engine& engine) {
    // The first reason is never cleared, so a detector serves one run only.
    if (reason_) return reason_;
    // Unscaled time keeps running while the game clock is stopped, which both waits depend on.
    const double now = engine.time().unscaledTime;
    Scene& scene = engine.scene();
    if (!LoadingShown(scene))
        loadingSince_.reset();
    else if (!loadingSince_)
        loadingSince_ = now;
    else if (now - *loadingSince_ >= seconds_)
        reason_ = fmt::format("\"LOADING\" on screen for {} s in {}", seconds_, scene.name());
    // With the clock stopped and no ad up, only a press can move the game on: stuck once every
    // control and the back key were pressed and what can be pressed stayed the same for the
    // whole wait after the last of them (a press may take a moment to act).
    const bool frozen = engine.time().timeScale == 0 && !engine.ads().CoversScreen();
    const std::vector<ReachableControl> controls = ReachableControls(engine);
    // The load count makes a reload of the same scene count as a change. Positions are left out,
    // so a control that merely moves does not restart the wait.
    std::string print = fmt::format("{} #{}:", scene.name(), engine.SceneLoadCount());
    for (const ReachableControl& c : controls) print += " " + c.name;
    // Any change forgets all earlier presses. The return also means that a press in the very frame
    // of the change is not counted.
    if (!frozen || print != frozenPrint_ || !frozenSince_) {
        frozenSince_ = frozen ? std::optional<double>(now) : std::nullopt;
        frozenPrint_ = print;
        tried_.clear();
        allTriedSince_.reset();
        // Not simply empty: the loading check above may have just set the reason.
        return reason_;
    }
    const Input& input = engine.input();
    if (input.GetKeyDown(Key::Escape)) tried_.insert("Escape");
    if (input.PointerUp())
        if (Selectable* control = engine.ui().ControlAt(scene, input.PointerUpPosition()))
            tried_.insert(control->gameObject().name);
    // With no controls all_of is true, so the back key alone is enough. Controls are matched by
    // name, so those sharing a name count as pressed together.
    const bool allTried = tried_.count("Escape") && std::all_of(controls.begin(), controls.end(), [&](const auto& c) {
                              return tried_.count(c.name) > 0;
                          });
    // Set once, at the last missing press: if that comes at 20 s and the wait is 10 s, the run is
    // stuck at 30 s, however long the clock had already stood still.
    if (allTried && !allTriedSince_) allTriedSince_ = now;
    if (allTriedSince_ && now - *allTriedSince_ >= seconds_)
        reason_ = fmt::format(
            "the clock stood still for {} s and no press changed anything (every control and the back key pressed: {})",
            seconds_, print);
    return reason_;
}

void Monkey::Install() {
    engine_.AddFrameHook([this] { Act(); });
}

// One step per frame, so a press and its release fall in different frames and the game sees both.
void Monkey::Act() {
    if (steps_.empty()) Plan();
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

void Monkey::Note(std::string line) {
    recent_.push_back(fmt::format("{}: {}", engine_.time().frameCount, line));
    // Only the last 12 actions are kept, each stamped with the frame it was planned in, not the
    // one it ended in.
    if (recent_.size() > 12) recent_.pop_front();
}

glm::vec2 Monkey::RandomPoint() {
    const glm::vec2 size(engine_.config().width, engine_.config().height);
    return {std::uniform_real_distribution<float>(0, size.x)(rng_),
            std::uniform_real_distribution<float>(0, size.y)(rng_)};
}

// The stone or bomb waiting in a slingshot, in window points.
std::optional<glm::vec2> Monkey::StoneAt() {
    std::vector<GameObject*> stones = engine_.scene().FindGameObjectsWithTag("Rock");
    std::erase_if(stones, [](GameObject* o) { return !o->activeInHierarchy(); });
    // Must come before the roll, which needs at least one stone to choose from.
    if (stones.empty()) return std::nullopt;
    GameObject* stone = stones[size_t(Roll(int(stones.size())))];
    return engine_.graphics().WorldToScreen(engine_.scene(), stone->transform().Position());
}

void Monkey::PlanTap(glm::vec2 at, const std::string& what) {
    Note(fmt::format("tap {} at {:.0f},{:.0f}", what, at.x, at.y));
    steps_.emplace_back([this, at] { engine_.input().InjectPointerDown(at); });
    steps_.emplace_back([this, at] { engine_.input().InjectPointerUp(at); });
}

void Monkey::PlanDrag(glm::vec2 from, glm::vec2 to, int frames, const std::string& what) {
    Note(fmt::format("drag {} {:.0f},{:.0f} -> {:.0f},{:.0f} over {}", what, from.x, from.y, to.x, to.y, frames));
    steps_.emplace_back([this, from] { engine_.input().InjectPointerDown(from); });
    // The last move lands on the end point before the release. With 4 frames the moves are at 25,
    // 50, 75 and 100 %, six steps in all with press and release.
    for (int i = 1; i <= frames; ++i)
        steps_.emplace_back([this, from, to, i, frames] {
            engine_.input().InjectPointerMove(from + (to - from) * (float(i) / float(frames)));
        });
    steps_.emplace_back([this, to] { engine_.input().InjectPointerUp(to); });
}

void Monkey::PlanKey(Key key) {
    Note(fmt::format("key {}", KeyName(key)));
    steps_.emplace_back([this, key] { engine_.input().InjectKey(key, true); });
    // 0 to 19 empty steps, so the key is held for 1 to 20 frames.
    for (int i = Roll(20); i > 0; --i) steps_.emplace_back([] {});
    steps_.emplace_back([this, key] { engine_.input().InjectKey(key, false); });
}

void Monkey::Plan() {
    // The ad network's cards first: closed early or late, or the consent answered.
    if (engine_.ads().CoversScreen() && Roll(40) == 0) {
        // Each button on show gets an even chance in turn. If all are passed over, planning goes
        // on below, so other input also arrives while an ad covers the screen.
        for (const char* name : {"AdClose", "AdConsentYes", "AdConsentNo"})
            if (auto at = engine_.ads().WindowCenterOf(name); at && Roll(2) == 0) return PlanTap(*at, name);
    }
    // Mostly wait: a player looks before pressing, and the game needs time to answer.
    if (Roll(3) != 0) {
        // The loop includes 0, so the wait is 1 to 30 frames and never leaves the queue empty.
        for (int i = Roll(30); i >= 0; --i) steps_.emplace_back([] {});
        return;
    }
    const std::vector<ReachableControl> controls = ReachableControls(engine_);
    // One roll serves all the bands below, and a band that finds nothing falls through to the
    // next. A pick of 35 with no control and no stone ends as a random drag.
    const int pick = Roll(100);
    if (pick < 40 && !controls.empty()) {
        const ReachableControl& c = controls[size_t(Roll(int(controls.size())))];
        // Leaving the app ends the run; it is pressed, but seldom.
        if (c.name != "ExitYesButton" || Roll(10) == 0) return PlanTap(c.at, c.name);
    }
    if (pick < 70) {
        if (auto stone = StoneAt()) {
            const glm::vec2 pull(std::uniform_real_distribution<float>(-300, 100)(rng_),
                                 std::uniform_real_distribution<float>(-150, 250)(rng_));
            return PlanDrag(*stone, *stone + pull, 2 + Roll(25), "stone");
        }
    }
    if (pick < 80) return PlanDrag(RandomPoint(), RandomPoint(), 1 + Roll(30), "point");
    if (pick < 88) return PlanTap(RandomPoint(), "point");
    static constexpr Key keys[] = {Key::Escape, Key::A,     Key::D,         Key::R,     Key::Left,
                                   Key::Right,  Key::Space, Key::LeftShift, Key::Return};
    if (pick < 98) return PlanKey(keys[Roll(int(std::size(keys)))]);
    const float notches = float(Roll(7) - 3);
    Note(fmt::format("scroll {}", notches));
    steps_.emplace_back([this, notches] { engine_.input().InjectScroll(notches); });
}

SoakOutcome SoakRun(std::uint32_t seed, long frames, double stuckSeconds) {
    std::mt19937 rng(seed);
    // The order of these rolls is part of what a seed means: adding or moving one changes the
    // later choices of every seed.
    auto roll = [&rng](int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); };
    static const char* const kScenes[] = {"Splash", "MainMenu", "GamePlay", "RockSmash"};
    static const char* const kModes[] = {"fill", "fill", "nofill", "fail"};
    // Consecutive seeds start in each scene in turn, so a short soak covers them all.
    const std::string scene = kScenes[seed % 4], mode = kModes[roll(4)];
    const int level = 1 + roll(50), car = 1 + roll(6);
    SoakOutcome outcome;
    outcome.start = fmt::format("seed {}: {} level {} car {} ads {}", seed, scene, level, car, mode);

    Platform::SetOpenUrlHandler([](const std::string&) {});
    EngineConfig config;
    config.ads = mode;
    const Drawing drawing = roll(4) != 0 ? Drawing::WhenLookedAt : Drawing::EveryFrame;  // a fourth of the runs
    TestEngine t(config, drawing);
    // Static state outlives the engine, so it is cleared before each run; level and car are set
    // after this and before the scene loads.
    GameConstants::ResetAllStatic();
    GameConstants::isLoaded = false;
    GameConstants::isGamePause = false;
    if (roll(2)) t->store().SetInt("unlockLevelNo", 1 + roll(50));
    if (roll(2)) t->store().SetInt("cash", roll(100000));
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = level;
    GameConstants::carNo = car;
    t->LoadSceneNow(scene);
    Monkey monkey(*t.engine, seed);
    monkey.Install();
    StuckDetector detector(stuckSeconds);
    for (; outcome.frames < frames && !t->QuitRequested(); ++outcome.frames) {
        t->Frame();
        // Leaves before the count goes up: stuck in the fourth frame reports 3 frames. A run that
        // quits ends with no reason set.
        if ((outcome.stuck = detector.Observe(*t.engine))) break;
    }
    outcome.lastActions.assign(monkey.Recent().begin(), monkey.Recent().end());
    Platform::SetOpenUrlHandler({});
    return outcome;
}

}  // namespace qt::test
