#include "bot/AutoPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/PolygonCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "state/GameCounts.h"
#include "state/LevelFlow.h"
#include "state/SceneNames.h"
#include "state/Tags.h"

namespace {

constexpr int kDragFrames = 6;
constexpr int kHoldFrames = 6;  // at most, after the draw, for the stone to sit at its pull
constexpr float kPullSlack = 0.08f;  // metres off the pull that still let go (about 0.6 m/s)
constexpr float kFireDistance = 22.0f;  // metres from the sling beyond which no prop is planned for
constexpr double kStuckSeconds = 10;  // game seconds without half a metre of progress
constexpr float kSteadyDegreesPerSecond = 12;  // a car pitching faster than this throws wild
constexpr double kVideoSeconds = 5.6;  // a little over the video's countdown
constexpr float kSureShot = 0.75f;  // m/s of error a throw at a later prop must survive
constexpr float kSecondsPerStone = 1.0f;  // to load the next stone, draw it and throw, with its aim
constexpr float kSpringSeconds = 0.19f;  // from the let-go until the bands let the stone fly
constexpr float kNoCall = 99;  // the closest call of a level that has had none yet
constexpr float kRowReach = 2.5f;  // metres: props this close behind a prop come too soon to wait for

// The level's road in world points, left to right.
std::vector<glm::vec2> RoadOf(const qt::GameObject& path, const qt::ChainCollider2D& chain) {
    std::vector<glm::vec2> points;
    for (glm::vec2 p : chain.points()) points.emplace_back(path.transform().TransformPoint({p, 0}));
    if (!points.empty() && points.front().x > points.back().x) std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace

// The stone in the bands stays the one to throw until it is thrown: held, not looked for.
std::optional<StoneView> AutoPlayer::WaitingStone() {
    const qt::GameObject* held = waitingStone_.Get();
    if (held && held->activeInHierarchy() && !held->IsBeingDestroyed())
        if (auto stone = LevelView::Stone(held); stone && stone->waiting) return stone;
    std::optional<StoneView> found = view_->WaitingStone();
    waitingStone_ = found ? found->object : qt::Ref<qt::GameObject>();
    return found;
}

// Read again only when the path is gone or has been moved.
const std::vector<glm::vec2>& AutoPlayer::Road() {
    qt::GameObject* path = roadObject_.Get();
    if (path && path->activeInHierarchy() && path->transform().WorldChangeStamp() == roadStamp_) return road_;
    road_.clear();
    roadObject_.Reset();
    for (qt::GameObject* o : engine_.scene().FindGameObjectsWithTag(Tags::Path))
        if (auto* chain = o->GetComponent<qt::ChainCollider2D>()) {
            road_ = RoadOf(*o, *chain);
            roadObject_ = o;
            roadStamp_ = o->transform().WorldChangeStamp();
            break;
        }
    return road_;
}

AutoPlayer::AutoPlayer(qt::Engine& engine, Mode mode, int lastLevel)
    : engine_(engine), mode_(mode), lastLevel_(lastLevel) {}

std::shared_ptr<AutoPlayer> AutoPlayer::Install(qt::Engine& engine, Mode mode, int lastLevel) {
    auto bot = std::make_shared<AutoPlayer>(engine, mode, lastLevel);
    engine.AddFrameHook([bot] { bot->Tick(); });
    return bot;
}

void AutoPlayer::Tick() {
    if (state_ == State::Finished) {
        if (quitIn_ > 0 && --quitIn_ == 0) engine_.Quit();
        return;
    }
    if (pressCooldown_ > 0) --pressCooldown_;
    if (HandleAdScreens()) return;
    const std::string& scene = engine_.scene().name();
    if (scene == SceneNames::MainMenu) {
        state_ = State::Menu;
        MenuStep();
    } else if (scene == SceneNames::GamePlay) {
        if (engine_.SceneLoadCount() != sceneLoads_)
            EnterLevel();  // and a frame for the level to settle
        else if (view_ && view_->Valid())
            LevelStep();
    }
}

// A fresh level: forget the last one's stones, keep what was learned.
void AutoPlayer::EnterLevel() {
    sceneLoads_ = engine_.SceneLoadCount();
    view_.emplace(engine_.scene());
    state_ = State::Aiming;
    furthest_ = -1e9f;
    stuckSince_ = -1;
    currentLevel_ = view_->Level();
    levelStart_ = engine_.time().time;
    levelEnd_ = -1;
    stonesGiven_ = -1;
    releases_ = 0;
    shots_.clear();
    dragStone_.Reset();
    pressCooldown_ = 30;
    standing_.clear();
    closest_ = closestSeconds_ = kNoCall;
}

void AutoPlayer::LevelStep() {
    const LevelView& view = *view_;
    if (stonesGiven_ < 0 && view.StonesLeft() > 0) stonesGiven_ = view.StonesLeft();
    Watch();
    if (view.Flow().InPlay()) Measure();
    if (levelEnd_ < 0 && !view.Flow().InPlay() && !view.Flow().Crashing()) levelEnd_ = engine_.time().time;
    if (state_ == State::Drawing) return Drag();
    if (state_ == State::Unsticking) return Unstick();
    if (state_ == State::Leaving) return GoOn(view.Won());
    if (view.ResultsOpen()) return HandleResults();
    if (view.ObjectiveOpen()) {
        PressUi("ObjectiveOkButton");  // the car sets off
        return;
    }
    if (view.PauseOpen()) {
        PressUi("ResumeButton");  // the game was put away and is back: play on
        return;
    }
    if (view.OfferOpen()) {
        // A video is ready: watch it for the revive or the extra stones.
        if (PressUi("ReviveYesButton")) {
            watchVideoUntil_ = engine_.time().unscaledTime + kVideoSeconds;
            state_ = State::Watching;
        }
        return;
    }
    if (state_ == State::Watching) {
        if (view.Flow().Phase() == LevelPhase::OfferingVideo) return;  // still on, or paying
        state_ = State::Aiming;
    }
    if (!view.Flow().InPlay()) {
        state_ = State::Ending;
        return;
    }
    if (view.Flow().Held() || Stuck()) return;
    PlayLevel();
}

// A car that has stopped getting anywhere (stuck in a dip, on its roof) never ends its level:
// the time-out ends nothing. Do what a player would: pause and restart.
bool AutoPlayer::Stuck() {
    qt::GameObject* car = view_->Car();
    if (!car) return false;
    float x = car->transform().Position().x;
    double now = engine_.time().time;
    if (x > furthest_ + 0.5f || stuckSince_ < 0) {
        furthest_ = std::max(furthest_, x);
        stuckSince_ = now;
        return false;
    }
    if (now - stuckSince_ < kStuckSeconds) return false;
    if (PressUi("PauseButton")) state_ = State::Unsticking;
    return true;
}

void AutoPlayer::Unstick() {
    if (!view_->PauseOpen()) return;
    levelEnd_ = engine_.time().time;
    Report(Result(false), "stuck");
    state_ = State::Leaving;
}

// The ad SDK's screens come first: say yes to the consent dialog, and close a card once it
// can be closed; a rewarded video pays only when watched to its end, so keep it up until then.
bool AutoPlayer::HandleAdScreens() {
    qt::AdNetwork& ads = engine_.ads();
    bool watching = state_ == State::Watching && engine_.time().unscaledTime < watchVideoUntil_;
    for (const char* name : {"AdConsentYes", "AdClose"})
        if (auto at = ads.WindowCenterOf(name); at && pressCooldown_ == 0 && !(watching && name[2] == 'C')) {
            engine_.input().InjectPointerDown(*at);
            engine_.input().InjectPointerUp(*at);
            pressCooldown_ = 20;
            return true;
        }
    return ads.CoversScreen();
}

void AutoPlayer::MenuStep() {
    qt::Scene& scene = engine_.scene();
    auto* menu = scene.FindObjectOfType<MainMenuScript>();
    auto* levels = scene.FindObjectOfType<LevelSelectionScript>();
    if (menu && menu->exit_Dialog && menu->exit_Dialog->activeInHierarchy()) {
        PressUi("ExitNoButton");
        return;
    }
    if (menu && menu->mainMenu_UI && menu->mainMenu_UI->activeInHierarchy()) {
        PressUi("PlayButton");
        return;
    }
    if (!levels) return;
    LevelSelectionScript::Choice choice = levels->Current();
    if (!choice.shown || choice.starting) return;
    // The highest unlocked level: turn to its page, pick it, start.
    int level = std::clamp(choice.unlocked, 1, GameCounts::levels);
    int page = (level - 1) / GameCounts::levelsPerPage;
    if (choice.page < page) {
        if (!choice.turning) PressUi("NextPageButton");
        return;
    }
    if (choice.selected != level) {
        PressUi(fmt::format("Level {}", level));
        return;
    }
    PressUi("StartButton");
}

bool AutoPlayer::PressUi(const std::string& objectName) {
    if (pressCooldown_ > 0) return false;
    auto at = engine_.ui().WindowCenterOf(engine_.scene(), objectName);
    if (!at) return false;
    engine_.input().InjectPointerDown(*at);
    engine_.input().InjectPointerUp(*at);
    pressCooldown_ = 20;
    return true;
}

LevelResult AutoPlayer::Result(bool won) const {
    // A lost level ran into its prop (or never got to it).
    return {currentLevel_,
            won,
            releases_,
            std::max(stonesGiven_, 0),
            levelEnd_ - levelStart_,
            won ? closest_ : 0,
            won ? closestSeconds_ : 0,
            won ? view_->Stars() : 0};
}

void AutoPlayer::HandleResults() {
    if (view_->RateUsOpen()) {
        PressUi("RateUsNoButton");
        return;
    }
    if (pressCooldown_ > 0 || view_->Flow().Leaving()) return;
    Report(Result(view_->Won()), "");
    state_ = State::Leaving;
    GoOn(view_->Won());
}

// After a result: the next level after a win; after a loss the same one again when climbing,
// the next one when proving every level (started straight in it, as the command line does).
void AutoPlayer::GoOn(bool won) {
    if (view_->Flow().Leaving()) return;  // on its way
    int played = currentLevel_;
    if (played >= lastLevel_ && (won || mode_ == Mode::EveryLevel)) return Finish();
    if (mode_ == Mode::EveryLevel && !won) {
        StartInLevel(engine_, std::min(GameCounts::levels, played + 1));
        return;
    }
    PressUi(won ? "NextButton" : view_->PauseOpen() ? "PauseRestartButton" : "RestartButton");
}

void AutoPlayer::Report(const LevelResult& r, const char* why) {
    results_.push_back(r);
    std::string line =
        fmt::format("level {}: {}, stones {}/{}, {:.1f} s, margin {} stones, {:.1f} m, {:.1f} s, stars {}{}", r.level,
                    r.won ? "won" : "lost", r.stonesUsed, r.stonesGiven, r.seconds, r.stonesGiven - r.stonesUsed,
                    r.closest, r.closestSeconds, r.stars, *why ? std::string(" (") + why + ")" : "");
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine_.log().Info("autoplay " + line);
}

void AutoPlayer::Finish() {
    state_ = State::Finished;
    std::printf("%s\n", Summary().c_str());
    std::fflush(stdout);
    quitIn_ = kLingerFrames;
}

std::string AutoPlayer::Summary() const {
    int won =
        static_cast<int>(std::count_if(results_.begin(), results_.end(), [](const LevelResult& r) { return r.won; }));
    int stars = 0;
    for (const LevelResult& r : results_) stars += r.stars;
    return fmt::format("autoplay: won {} of {} levels, stars {}", won, results_.size(), stars);
}

void AutoPlayer::PlayLevel() {
    std::optional<StoneView> sling = WaitingStone();
    if (!sling) return;
    if (planCooldown_ > 0) {
        --planCooldown_;
        return;
    }
    auto aim = ChooseShot(*sling);
    if (!aim) {
        planCooldown_ = 2;  // planning is the bot's dearest step: not every frame while it waits
        return;
    }
    dragStone_ = sling->object;
    dragTarget_ = aim->target;
    dragPull_ = aim->shot.pull;
    dragFrame_ = 0;
    state_ = State::Drawing;
    glm::vec2 at = engine_.graphics().WorldToScreen(engine_.scene(), glm::vec3(sling->position, 0));
    engine_.input().InjectPointerDown(at);
}

namespace {

struct Field {
    std::vector<glm::vec2> road;
    std::vector<bot::PropBox> boxes;
    std::vector<qt::GameObject*> props;  // beside boxes
};

// The props still standing and not already about to be hit, nearest the car's nose first, each
// where it will stand once the stones on their way have broken what is under it (the props of
// a stack drop into the places of the broken ones below).
Field Survey(const std::vector<glm::vec2>& road, const std::vector<TargetView>& all, float nose,
             const std::vector<qt::GameObject*>& covered) {
    Field f;
    f.road = road;
    auto isCovered = [&](const TargetView& t) {
        return std::find(covered.begin(), covered.end(), t.object.Get()) != covered.end();
    };
    auto sameColumn = [](const TargetView& a, const TargetView& b) {
        return std::abs(a.position.x - b.position.x) < 0.05f;
    };
    std::vector<std::pair<const TargetView*, glm::vec2>> ahead, behind;
    for (const TargetView& p : all) {
        if (isCovered(p)) continue;
        // Its place: the k-th lowest in its column, k counting the props under it that stay.
        std::vector<float> places;
        int below = 0;
        for (const TargetView& q : all)
            if (sameColumn(p, q)) {
                places.push_back(q.restY);
                if (&q != &p && !isCovered(q) && q.restY < p.restY) ++below;
            }
        std::sort(places.begin(), places.end());
        glm::vec2 at(p.position.x, places[size_t(below)]);
        (at.x > nose - 0.5f ? ahead : behind).emplace_back(&p, at);
    }
    auto byX = [](const auto& a, const auto& b) {
        return std::abs(a.second.x - b.second.x) > 0.05f ? a.second.x < b.second.x : a.second.y < b.second.y;
    };
    std::sort(ahead.begin(), ahead.end(), byX);
    std::sort(behind.begin(), behind.end(), [&](const auto& a, const auto& b) { return byX(b, a); });
    for (auto* list : {&ahead, &behind})
        for (const auto& [p, at] : *list) {
            f.boxes.push_back({at, p->half});
            f.props.push_back(p->object.Get());
        }
    return f;
}

// Metres from the car's middle to its front bumper.
float NoseOf(const qt::GameObject& car) {
    float nose = 1.4f;
    if (auto* hull = car.GetComponent<qt::PolygonCollider2D>())
        for (glm::vec2 p : hull->points()) nose = std::max(nose, p.x);
    return nose;
}

float HeightAt(const std::vector<glm::vec2>& road, float x) {
    auto it = std::lower_bound(road.begin(), road.end(), x, [](glm::vec2 p, float at) { return p.x < at; });
    if (it == road.begin() || it == road.end()) return it == road.end() ? road.back().y : road.front().y;
    glm::vec2 a = *(it - 1), b = *it;
    return a.y + (b.y - a.y) * (x - a.x) / std::max(b.x - a.x, 1e-4f);
}

// The road's direction under a car standing at x.
glm::vec2 RoadDirection(const std::vector<glm::vec2>& road, float x) {
    constexpr float kHalfBase = 0.75f;  // about half a wheelbase
    return glm::normalize(glm::vec2(2 * kHalfBase, HeightAt(road, x + kHalfBase) - HeightAt(road, x - kHalfBase)));
}

// The car as the bands throw from it. They fling the stone for a moment after the let-go, and
// a car running into a dip or over a crest turns with the road meanwhile (`ahead` seconds on).
bot::CarState StateOf(const qt::Rigidbody2D& body, const std::vector<glm::vec2>& road, float ahead) {
    bot::CarState car{body.velocity(), body.angularVelocity(), body.rotation()};
    if (road.size() < 2) return car;
    float x = body.transform().Position().x;
    car.bend = glm::length(car.velocity) * (RoadDirection(road, x + car.velocity.x * ahead) -
                                            RoadDirection(road, x + car.velocity.x * (ahead - kSpringSeconds)));
    return car;
}

}  // namespace

std::optional<AutoPlayer::Aim> AutoPlayer::ChooseShot(const StoneView& sling, qt::GameObject* only) {
    const qt::Rigidbody2D* carBody = view_->CarBody();
    if (!carBody) return std::nullopt;
    float nose = carBody->transform().Position().x + NoseOf(carBody->gameObject());
    Field field = Survey(Road(), view_->Targets(), nose, Covered());
    bot::Sling plan;
    plan.model = &model_;
    float lead = float(kDragFrames - std::min(dragFrame_, kDragFrames)) / 60.0f;
    bot::CarState car = StateOf(*carBody, Road(), lead + kSpringSeconds);
    plan.car = car;
    plan.anchor = sling.anchor + car.velocity * lead;
    plan.reach = sling.reach * 0.97f;
    plan.radius = sling.radius;
    if (sling.stiffness > 0) plan.stiffness = sling.stiffness;
    int spare = view_->StonesLeft() - int(field.props.size());
    bool waiting = false;
    for (size_t i = 0; i < field.props.size(); ++i) {
        qt::GameObject* prop = field.props[i];
        if (only && prop != only) continue;
        glm::vec2 at = field.boxes[i].center;
        if (at.x < plan.anchor.x) break;  // the bands cannot throw back past a car driving on
        if (!only && at.x - plan.anchor.x > kFireDistance) break;
        // The stone has to get there before the car does (when there is still time for that).
        float arrival = (at.x - field.boxes[i].half.x - nose) / std::max(car.velocity.x, 1.0f);
        float deadline = arrival - lead - kSpringSeconds - 0.1f;
        plan.deadline = deadline > 0.3f ? deadline : 1e9f;
        auto shot = bot::PlanShot(plan, field.road, field.boxes, int(i));
        if (!shot) continue;  // out of reach for now: the next one may not be
        float need = 0;  // the tolerance a throw must have to be taken now
        if (!only) {
            // Wait for a surer shot while there is time; take what there is when not. A stack, or
            // a row of props close behind this one, needs a stone for each, and each stone takes
            // its time to load and throw.
            // With stones to spare a miss costs less; with none, it ends the level.
            size_t queue = i;
            while (queue < field.props.size() && field.boxes[queue].center.x < at.x + kRowReach) ++queue;
            float slack = arrival - kSecondsPerStone * float(queue - i - 1);
            need = std::clamp(0.25f * (slack - 0.8f), 0.0f, 0.75f);
            if (need > 0 && spare <= 0) need += 0.15f;
            if (need > 0 && spare >= 3) need -= 0.15f;
            // A pitching car throws less true than the model knows: wait for it to settle.
            if (need > 0 && std::abs(car.spin) > kSteadyDegreesPerSecond) need += 0.15f;
            if (waiting) need = std::max(need, kSureShot);
            if (shot->tolerance < need) {
                // While the nearest prop waits for its moment, a sure shot at one further on
                // puts the idle stone to use, if there is time to load another after it.
                if (!waiting && slack > 2.0f + kSecondsPerStone) {
                    waiting = true;
                    continue;
                }
                if (waiting) continue;
                return std::nullopt;
            }
        }
        Aim aim{*shot, prop};
        if (float blast = sling.blastRadius; blast > 0 && !only) {
            // A bomb takes every prop its blast area passes near: of the throws that take this
            // prop, the one that takes the most.
            auto swept = [&](const bot::PlannedShot& s) {
                return bot::TraceFlight(s.release, s.velocity, plan.radius, field.road, field.boxes, 2.5f, blast).swept;
            };
            int most = std::popcount(swept(*shot));
            for (size_t j = i + 1; j < field.props.size() && j < 64; ++j) {
                if (field.boxes[j].center.x - plan.anchor.x > kFireDistance) break;
                auto other = bot::PlanShot(plan, field.road, field.boxes, int(j));
                if (!other || other->tolerance < need) continue;  // more props only if as sure
                std::uint64_t takes = swept(*other);
                if (((takes >> i) & 1) && std::popcount(takes) > most) {
                    most = std::popcount(takes);
                    aim = Aim{*other, field.props[j]};
                }
            }
        }
        glm::vec2 to = aim.target->transform().Position();
        engine_.log().Debug(
            fmt::format("autoplay aim: {} at ({:.2f}, {:.2f}) from ({:.2f}, {:.2f}), {} degrees, "
                        "tolerance {:.2f} m/s",
                        aim.target->name, to.x, to.y, aim.shot.release.x, aim.shot.release.y, aim.shot.degrees,
                        aim.shot.tolerance));
        return aim;
    }
    return std::nullopt;
}

// Each prop that has gone since the last frame was taken this far ahead of the car's nose.
void AutoPlayer::Measure() {
    const qt::Rigidbody2D* body = view_->CarBody();
    if (!body) return;
    const float nose = body->transform().Position().x + NoseOf(body->gameObject());
    const float speed = std::max(body->velocity().x, 0.5f);
    const std::vector<TargetView> now = view_->Targets();
    for (const auto& gone : standing_)  // no structured binding: clang 14 cannot capture one
        if (std::none_of(now.begin(), now.end(), [&](const TargetView& t) { return t.object == gone.first; })) {
            const float room = std::max(gone.second - nose, 0.0f);
            if (room < closest_) {
                closest_ = room;
                closestSeconds_ = room / speed;
            }
        }
    standing_.clear();
    for (const TargetView& t : now)
        if (t.position.x + t.half.x > nose) standing_.push_back({t.object, t.position.x - t.half.x});
}

std::vector<qt::GameObject*> AutoPlayer::Covered() const {
    std::vector<qt::GameObject*> covered;
    for (const Shot& s : shots_)
        for (const auto& ref : s.covers)
            if (qt::GameObject* p = ref.Get()) covered.push_back(p);
    return covered;
}

void AutoPlayer::Drag() {
    std::optional<StoneView> sling = LevelView::Stone(dragStone_.Get());
    if (!sling || sling->spent) {
        engine_.input().InjectPointerUp();
        dragStone_.Reset();
        state_ = State::Aiming;
        return;
    }
    ++dragFrame_;
    // A shaking camera (a hit) moves the world under the finger: the stone may sit well off the
    // pull asked for, and a pull 0.1 m off throws about 1 m/s off. Hold on and pull again.
    const bool inPlace = glm::length(sling->position - sling->anchor - dragPull_) < kPullSlack;
    const bool letGo = dragFrame_ > kDragFrames && (inPlace || dragFrame_ > kDragFrames + kHoldFrames);
    // Just before letting go, aim again from where the car is now.
    if (dragFrame_ >= kDragFrames && !letGo)
        if (qt::GameObject* target = dragTarget_.Get())
            if (auto again = ChooseShot(*sling, target)) dragPull_ = again->shot.pull;
    glm::vec2 goal = sling->anchor + dragPull_ * std::min(1.0f, float(dragFrame_) / kDragFrames);
    glm::vec2 window = engine_.graphics().WorldToScreen(engine_.scene(), glm::vec3(goal, 0));
    if (!letGo) {
        engine_.input().InjectPointerMove(window);
        return;
    }
    engine_.input().InjectPointerUp(window);
    RecordShot(*sling);
    dragStone_.Reset();
    state_ = State::Aiming;
}

// The let-go of `stone`: its flight, once measured, teaches the model (Learn).
void AutoPlayer::RecordShot(const StoneView& stone) {
    Shot shot;
    shot.stone = stone.object;
    shot.pull = stone.position - stone.anchor;
    shot.anchor = stone.anchor;
    if (const qt::Rigidbody2D* carBody = view_->CarBody()) shot.car = StateOf(*carBody, Road(), kSpringSeconds);
    shot.expected = model_.Velocity(-shot.pull, shot.car);
    shot.framesLeft = 240;
    shots_.push_back(shot);
    ++releases_;
}

// The stone in the bands, held or not: the advice is asked for while a finger holds it too.
std::optional<StoneView> AutoPlayer::LoadedStone() {
    if (engine_.scene().name() != SceneNames::GamePlay) return std::nullopt;
    if (engine_.SceneLoadCount() != sceneLoads_) EnterLevel();
    if (!view_ || !view_->Valid()) return std::nullopt;
    if (std::optional<StoneView> waiting = view_->WaitingStone()) {
        dragStone_ = waiting->object;
        return waiting;
    }
    std::optional<StoneView> held = LevelView::Stone(dragStone_.Get());
    return held && !held->released ? held : std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::Advise(int framesToLetGo) {
    std::optional<StoneView> sling = LoadedStone();
    if (!sling) return std::nullopt;
    dragFrame_ = kDragFrames - std::max(framesToLetGo, 0);  // how far ChooseShot leads the car
    std::optional<Aim> aim = ChooseShot(*sling);
    dragFrame_ = 0;
    if (!aim) return std::nullopt;
    return sling->anchor + aim->shot.pull;
}

void AutoPlayer::LetGo() {
    if (std::optional<StoneView> sling = LoadedStone()) RecordShot(*sling);
}

void AutoPlayer::Watch() {
    if (!view_ || !view_->Valid()) return;
    for (Shot& shot : shots_) Learn(shot);
    std::erase_if(shots_, [](const Shot& s) { return s.framesLeft <= 0; });
    Foresee();
}

// Where each stone in the air is going, traced again every frame from where it is: a stack
// that drops under a stone on its way (another stone broke a prop below) moves its target away,
// and the prop it was going to take is free for the next stone at once.
void AutoPlayer::Foresee() {
    for (Shot& shot : shots_)
        if (shot.measured && !shot.blast) shot.covers.clear();
    for (Shot& shot : shots_) {
        if (!shot.measured || shot.blast) continue;
        std::optional<StoneView> stone = LevelView::Stone(shot.stone.Get());
        if (!stone || stone->spent) continue;
        Field field = Survey(Road(), view_->Targets(), -1e9f, Covered());
        bot::Flight flight = bot::TraceFlight(stone->position, stone->velocity, stone->radius, field.road, field.boxes);
        // Only a sure hit takes its prop: a stone skimming the road in front of it may land
        // short, and then the prop needs another.
        if (flight.hit >= 0 && bot::SureHit(stone->position, stone->velocity, stone->radius, field.road, field.boxes))
            shot.covers.emplace_back(field.props[size_t(flight.hit)]);
    }
}

void AutoPlayer::Learn(Shot& shot) {
    --shot.framesLeft;
    std::optional<StoneView> stone = LevelView::Stone(shot.stone.Get());
    if (!stone || stone->spent) {
        // It has landed: whatever it covered is hit or still standing.
        if (stone && shot.measured) {
            std::string standing;
            std::vector<TargetView> targets = view_->Targets();
            for (const auto& ref : shot.covers)
                if (std::any_of(targets.begin(), targets.end(), [&](const TargetView& t) { return t.object == ref; }))
                    standing += " short of " + ref->name;
            engine_.log().Debug(
                fmt::format("autoplay landed at ({:.2f}, {:.2f}){}", stone->position.x, stone->position.y, standing));
        }
        shot.framesLeft = 0;
        return;
    }
    if (!stone->released || shot.measured) return;
    shot.measured = true;
    shot.blast = stone->blastRadius > 0;
    glm::vec2 position = stone->position;
    glm::vec2 velocity = stone->velocity;
    glm::vec2 miss = velocity - shot.expected;
    glm::vec2 wide = position - shot.anchor - model_.Offset(-shot.pull, shot.car);
    engine_.log().Debug(fmt::format(
        "autoplay release: pull ({:.2f}, {:.2f}) gave ({:.2f}, {:.2f}), off by ({:.2f}, {:.2f}) "
        "from ({:.2f}, {:.2f}) off by ({:.2f}, {:.2f})",
        shot.pull.x, shot.pull.y, velocity.x, velocity.y, miss.x, miss.y, position.x, position.y, wide.x, wide.y));
    // A throw let go at once (the bands slowed it from the start) or one far off what any pull
    // does (a wheel landing hard mid-throw) would only teach noise.
    if (glm::length(position - shot.anchor) > 0.3f && glm::length(miss) < 3.0f)
        model_.Learn(-shot.pull, shot.car, velocity, position - shot.anchor);
    // Where this stone is going is now known exactly: if it is going to hit a prop, the next
    // stone can go to another one.
    Field field = Survey(Road(), view_->Targets(), -1e9f, Covered());
    bot::Flight flight =
        bot::TraceFlight(position, velocity, stone->radius, field.road, field.boxes, 2.5f, stone->blastRadius);
    if (flight.hit >= 0) shot.covers.emplace_back(field.props[size_t(flight.hit)]);
    for (size_t i = 0; i < field.props.size() && i < 64; ++i)
        if ((flight.swept >> i) & 1) shot.covers.emplace_back(field.props[i]);
    engine_.log().Debug(fmt::format("autoplay flight: {} after {:.2f} s at ({:.2f}, {:.2f})",
                                    flight.hit >= 0 ? field.props[size_t(flight.hit)]->name : std::string("misses"),
                                    flight.seconds, flight.end.x, flight.end.y));
}
