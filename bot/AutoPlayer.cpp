#include "bot/AutoPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "gameplay/BombTriggerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/PropsScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/ChainCollider2D.h"
#include "runtime/CircleCollider2D.h"
#include "runtime/Engine.h"
#include "runtime/PolygonCollider2D.h"
#include "runtime/Rigidbody2D.h"
#include "runtime/SpriteRenderer.h"
#include "runtime/UiSystem.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"
#include "state/SceneNames.h"
#include "state/Tags.h"
#include "state/GameCounts.h"

namespace {

constexpr int kDragFrames = 6;
constexpr float kFireDistance = 22.0f;  // metres from the sling beyond which no prop is planned for
constexpr double kStuckSeconds = 10;  // game seconds without half a metre of progress
constexpr float kSteadyDegreesPerSecond = 12;  // a car pitching faster than this throws wild
constexpr double kVideoSeconds = 5.6;  // a little over the video's countdown
constexpr float kSureShot = 0.75f;  // m/s of error a throw at a later prop must survive
constexpr float kSecondsPerStone = 0.8f;  // to load the next stone, draw it and throw
constexpr float kSpringSeconds = 0.19f;  // from the let-go until the bands let the stone fly

std::vector<glm::vec2> ActivePath(qt::Scene& scene) {
    for (qt::GameObject* o : scene.FindGameObjectsWithTag(Tags::Path))
        if (auto* chain = o->GetComponent<qt::ChainCollider2D>()) {
            std::vector<glm::vec2> points;
            for (glm::vec2 p : chain->points()) points.push_back(glm::vec2(o->transform().TransformPoint({p, 0})));
            if (!points.empty() && points.front().x > points.back().x) std::reverse(points.begin(), points.end());
            return points;
        }
    return {};
}

SlingShotScript* WaitingStone(qt::Scene& scene) {
    for (SlingShotScript* s : scene.FindObjectsOfType<SlingShotScript>())
        if (!s->isReleased && !s->clickedOn && s->rigidbody2d && s->rigidbody2d->isKinematic() && s->catapult &&
            s->spring)
            return s;
    return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(qt::Engine& engine, Mode mode, int lastLevel)
    : engine_(engine), mode_(mode), lastLevel_(lastLevel) {}

std::shared_ptr<AutoPlayer> AutoPlayer::Install(qt::Engine& engine, Mode mode, int lastLevel) {
    auto bot = std::make_shared<AutoPlayer>(engine, mode, lastLevel);
    engine.AddFrameHook([bot] { bot->Tick(); });
    return bot;
}

void AutoPlayer::Tick() {
    if (finished_) return;
    if (pressCooldown_ > 0) --pressCooldown_;
    if (engine_.scene().name() == SceneNames::MainMenu) {
        if (!HandleAds()) MenuStep();
        return;
    }
    if (engine_.scene().name() != SceneNames::GamePlay) return;
    if (engine_.SceneLoadCount() != sceneLoads_) {
        // A fresh level: forget the last one's stones, keep what was learned.
        sceneLoads_ = engine_.SceneLoadCount();
        levelOver_ = false;
        recorded_ = false;
        restartingStuck_ = false;
        furthest_ = -1e9f;
        stuckSince_ = -1;
        currentLevel_ = GameConstants::levelNo;
        levelStart_ = engine_.time().time;
        stonesGiven_ = -1;
        releases_ = 0;
        shots_.clear();
        dragStone_.Reset();
        pressCooldown_ = 30;
        return;
    }
    if (HandleAds()) return;
    if (stonesGiven_ < 0)
        if (auto* stones = engine_.scene().FindObjectOfType<StoneManager>(); stones && stones->TotalStones > 0)
            stonesGiven_ = stones->TotalStones;
    for (Shot& shot : shots_) Learn(shot);
    std::erase_if(shots_, [](const Shot& s) { return s.framesLeft <= 0; });
    if (!GameConstants::isGameStarted && !levelOver_) {
        levelOver_ = true;
        levelEnd_ = engine_.time().time;
    }
    auto* results = engine_.scene().FindObjectOfType<GameOverScript>();
    if (results && results->gameOver_Dialog && results->gameOver_Dialog->activeInHierarchy()) {
        HandleLevelEnd();
        return;
    }
    if (restartingStuck_) {
        Stuck();
        return;
    }
    if (dragStone_) {
        Drag();
        return;
    }
    if (GameConstants::isGameStarted && !GameConstants::isGamePause) {
        if (Stuck()) return;
        PlayLevel();
    }
}

// A car that has stopped getting anywhere (stuck in a dip, on its roof) never ends its level:
// the time-out ends nothing. Do what a player would: pause and restart.
bool AutoPlayer::Stuck() {
    auto* gamePlay = engine_.scene().FindObjectOfType<GamePlayScript>();
    qt::GameObject* car = gamePlay ? gamePlay->Cars[size_t(GameConstants::carNo - 1)].Get() : nullptr;
    if (!car) return false;
    float x = car->transform().Position().x;
    double now = engine_.time().time;
    if (x > furthest_ + 0.5f || stuckSince_ < 0) {
        furthest_ = std::max(furthest_, x);
        stuckSince_ = now;
        return false;
    }
    if (!restartingStuck_ && now - stuckSince_ < kStuckSeconds) return false;
    if (!restartingStuck_) {
        if (PressUi("PauseButton")) restartingStuck_ = true;
        return true;
    }
    if (!gamePlay->pauseDialog_UI || !gamePlay->pauseDialog_UI->activeInHierarchy()) return true;
    if (!recorded_) {
        levelEnd_ = now;
        LevelResult r{currentLevel_, false, releases_, std::max(stonesGiven_, 0), levelEnd_ - levelStart_};
        Report(r, "stuck");
    }
    if (mode_ == Mode::EveryLevel) {
        if (currentLevel_ >= lastLevel_) {
            Finish();
            return true;
        }
        GameConstants::levelNo = std::min(GameCounts::levels, currentLevel_ + 1);
    }
    PressUi("PauseRestartButton");
    return true;
}

// The ad SDK's screens come first: say yes to the consent dialog, close a card once it can
// be closed, and take the revive and extra-stones offers, watching each video to its end.
bool AutoPlayer::HandleAds() {
    qt::AdNetwork& ads = engine_.ads();
    // A rewarded video pays only when watched to its end: keep the card up until then.
    bool watching = engine_.time().unscaledTime < watchVideoUntil_;
    for (const char* name : {"AdConsentYes", "AdClose"})
        if (auto at = ads.WindowCenterOf(name); at && pressCooldown_ == 0 && !(watching && name[2] == 'C')) {
            engine_.input().InjectPointerDown(*at);
            engine_.input().InjectPointerUp(*at);
            pressCooldown_ = 20;
            return true;
        }
    if (ads.CoversScreen()) return true;
    auto* results = engine_.scene().FindObjectOfType<GameOverScript>();
    if (!results || !results->revive_Dialog || !results->revive_Dialog->activeInHierarchy()) return false;
    // A video is ready: watch it for the revive or the extra stones.
    if (PressUi("ReviveYesButton")) watchVideoUntil_ = engine_.time().unscaledTime + kVideoSeconds;
    return true;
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
    if (!levels || !levels->levelSelection_UI || !levels->levelSelection_UI->activeInHierarchy()) return;
    if (levels->loadingImage && levels->loadingImage->activeInHierarchy()) return;
    // The highest unlocked level: turn to its page, pick it, start.
    int level = std::clamp(levels->UnLockedLevelNumber, 1, GameCounts::levels);
    int page = (level - 1) / GameCounts::levelsPerPage;
    if (levels->ii < page) {
        if (levels->readyToClick) PressUi("NextPageButton");
        return;
    }
    if (levels->currentLevelNumber != level) {
        PressUi(fmt::format("Level {}", level));
        return;
    }
    PressUi("StartButton");
}

bool AutoPlayer::PressUi(const std::string& objectName) {
    if (pressCooldown_ > 0) return false;
    auto at = engine_.graphics().ui().WindowCenterOf(engine_.scene(), objectName);
    if (!at) return false;
    engine_.input().InjectPointerDown(*at);
    engine_.input().InjectPointerUp(*at);
    pressCooldown_ = 20;
    return true;
}

void AutoPlayer::HandleLevelEnd() {
    auto* results = engine_.scene().FindObjectOfType<GameOverScript>();
    if (results->rateUs_Dialog && results->rateUs_Dialog->activeInHierarchy()) {
        PressUi("RateUsNoButton");
        return;
    }
    if (pressCooldown_ > 0 || (results->loading_Image && results->loading_Image->activeInHierarchy())) return;
    bool won = GameConstants::levelComplete;
    int played = currentLevel_;
    if (!recorded_) Report({played, won, releases_, std::max(stonesGiven_, 0), levelEnd_ - levelStart_}, "");
    if (played >= lastLevel_ && (won || mode_ == Mode::EveryLevel)) {
        Finish();
        return;
    }
    if (won) {
        PressUi("NextButton");
    } else {
        if (mode_ == Mode::EveryLevel) GameConstants::levelNo = std::min(GameCounts::levels, played + 1);
        PressUi("RestartButton");
    }
}

void AutoPlayer::Report(const LevelResult& r, const char* why) {
    results_.push_back(r);
    std::string line = fmt::format("level {}: {}, stones {}/{}, {:.1f} s{}", r.level, r.won ? "won" : "lost",
                                   r.stonesUsed, r.stonesGiven, r.seconds, *why ? std::string(" (") + why + ")" : "");
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine_.log().Info("autoplay " + line);
    recorded_ = true;
}

void AutoPlayer::Finish() {
    finished_ = true;
    std::printf("%s\n", Summary().c_str());
    engine_.Quit();
}

std::string AutoPlayer::Summary() const {
    int won = static_cast<int>(std::count_if(results_.begin(), results_.end(), [](const LevelResult& r) { return r.won; }));
    return fmt::format("autoplay: won {} of {} levels", won, results_.size());
}

void AutoPlayer::PlayLevel() {
    SlingShotScript* sling = WaitingStone(engine_.scene());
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
    dragStone_ = &sling->gameObject();
    dragTarget_ = aim->target;
    dragPull_ = aim->shot.pull;
    dragFrame_ = 0;
    glm::vec2 at = engine_.graphics().WorldToScreen(engine_.scene(), sling->transform().Position());
    engine_.input().InjectPointerDown(at);
}

namespace {

struct Field {
    std::vector<glm::vec2> road;
    std::vector<bot::PropBox> boxes;
    std::vector<qt::GameObject*> props;  // beside boxes
};

// Where a prop stands, or will once it has dropped.
float RestOf(qt::GameObject* p) {
    auto* script = p->GetComponent<PropsScript>();
    return script ? script->restY : p->transform().Position().y;
}

// The props still standing and not already about to be hit, nearest the car's nose first, each
// where it will stand once the stones on their way have broken what is under it (the props of
// a stack drop into the places of the broken ones below).
Field Survey(qt::Scene& scene, PropsManagerScript& manager, float nose,
             const std::vector<qt::GameObject*>& covered) {
    Field f;
    f.road = ActivePath(scene);
    std::vector<qt::GameObject*> all;
    for (const auto& ref : manager.CurrentLevel().LevelProps)
        if (qt::GameObject* p = ref.Get()) all.push_back(p);
    auto isCovered = [&](qt::GameObject* p) { return std::find(covered.begin(), covered.end(), p) != covered.end(); };
    auto sameColumn = [](qt::GameObject* a, qt::GameObject* b) {
        return std::abs(a->transform().Position().x - b->transform().Position().x) < 0.05f;
    };
    std::vector<std::pair<qt::GameObject*, glm::vec2>> ahead, behind;
    for (qt::GameObject* p : all) {
        if (isCovered(p)) continue;
        // Its place: the k-th lowest in its column, k counting the props under it that stay.
        std::vector<float> places;
        int below = 0;
        for (qt::GameObject* q : all)
            if (sameColumn(p, q)) {
                places.push_back(RestOf(q));
                if (q != p && !isCovered(q) && RestOf(q) < RestOf(p)) ++below;
            }
        std::sort(places.begin(), places.end());
        glm::vec2 at(p->transform().Position().x, places[size_t(below)]);
        (at.x > nose - 0.5f ? ahead : behind).push_back({p, at});
    }
    auto byX = [](const auto& a, const auto& b) {
        return std::abs(a.second.x - b.second.x) > 0.05f ? a.second.x < b.second.x : a.second.y < b.second.y;
    };
    std::sort(ahead.begin(), ahead.end(), byX);
    std::sort(behind.begin(), behind.end(), [&](const auto& a, const auto& b) { return byX(b, a); });
    for (auto* list : {&ahead, &behind})
        for (const auto& [p, at] : *list) {
            auto* box = p->GetComponent<qt::BoxCollider2D>();
            glm::vec2 half = (box ? box->size() : glm::vec2(0.6f)) * 0.5f;
            f.boxes.push_back({at, half});
            f.props.push_back(p);
        }
    return f;
}

float BlastRadius(const SlingShotScript& sling) {
    auto* area = sling.bombScript ? sling.bombScript->GetComponent<qt::CircleCollider2D>() : nullptr;
    return area ? area->radius() : 0.0f;
}

// Metres from the car's middle to its front bumper.
float NoseOf(qt::GameObject& car) {
    float nose = 1.4f;
    if (auto* hull = car.GetComponent<qt::PolygonCollider2D>())
        for (glm::vec2 p : hull->points()) nose = std::max(nose, p.x);
    return nose;
}

bot::CarState StateOf(const qt::Rigidbody2D& body) {
    return {body.velocity(), body.angularVelocity(), body.rotation()};
}

qt::Rigidbody2D* CarBody(qt::Scene& scene) {
    auto* gamePlay = scene.FindObjectOfType<GamePlayScript>();
    qt::GameObject* car = gamePlay ? gamePlay->Cars[size_t(GameConstants::carNo - 1)].Get() : nullptr;
    return car ? car->GetComponent<qt::Rigidbody2D>() : nullptr;
}

}  // namespace

std::optional<AutoPlayer::Aim> AutoPlayer::ChooseShot(const SlingShotScript& sling, qt::GameObject* only) {
    qt::Scene& scene = engine_.scene();
    auto* manager = scene.FindObjectOfType<PropsManagerScript>();
    qt::Rigidbody2D* carBody = CarBody(scene);
    if (!manager || !carBody) return std::nullopt;
    bot::CarState car = StateOf(*carBody);
    float nose = carBody->transform().Position().x + NoseOf(carBody->gameObject());
    Field field = Survey(scene, *manager, nose, Covered());
    bot::Sling plan;
    plan.model = &model_;
    plan.car = car;
    float lead = float(kDragFrames - std::min(dragFrame_, kDragFrames)) / 60.0f;
    plan.anchor = glm::vec2(sling.catapult->transform().Position()) + car.velocity * lead;
    plan.reach = sling.maxStretch * 0.97f;
    plan.radius = sling.circle ? sling.circle->radius() : 0.2f;
    if (sling.spring) plan.stiffness = std::pow(glm::two_pi<float>() * sling.spring->frequency(), 2.0f);
    auto* stones = scene.FindObjectOfType<StoneManager>();
    int spare = (stones ? stones->TotalStones : 0) - int(field.props.size());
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
        if (!only) {
            // Wait for a surer shot while there is time; take what there is when not. A stack
            // needs a stone for each prop in it, and each stone takes its time to load and throw.
            // With stones to spare a miss costs less; with none, it ends the level.
            size_t queue = i;
            while (queue < field.props.size() && field.boxes[queue].center.x < at.x + 0.3f) ++queue;
            float slack = arrival - kSecondsPerStone * float(queue - i - 1);
            float need = std::clamp(0.25f * (slack - 0.8f), 0.0f, 0.75f);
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
        if (float blast = BlastRadius(sling); blast > 0 && !only) {
            // A bomb takes every prop its blast area passes near: of the throws that take this
            // prop, the one that takes the most.
            auto swept = [&](const bot::PlannedShot& s) {
                return bot::TraceFlight(s.release, s.velocity, plan.radius, field.road, field.boxes, 2.5f, blast).swept;
            };
            int most = std::popcount(swept(*shot));
            for (size_t j = i + 1; j < field.props.size() && j < 64; ++j) {
                if (field.boxes[j].center.x - plan.anchor.x > kFireDistance) break;
                auto other = bot::PlanShot(plan, field.road, field.boxes, int(j));
                if (!other) continue;
                std::uint64_t takes = swept(*other);
                if (((takes >> i) & 1) && std::popcount(takes) > most) {
                    most = std::popcount(takes);
                    aim = Aim{*other, field.props[j]};
                }
            }
        }
        glm::vec2 to = aim.target->transform().Position();
        engine_.log().Debug(fmt::format("autoplay aim: {} at ({:.2f}, {:.2f}) from ({:.2f}, {:.2f}), {} degrees, "
                                        "tolerance {:.2f} m/s",
                                        aim.target->name, to.x, to.y, aim.shot.release.x, aim.shot.release.y,
                                        aim.shot.degrees, aim.shot.tolerance));
        return aim;
    }
    return std::nullopt;
}

std::vector<qt::GameObject*> AutoPlayer::Covered() const {
    std::vector<qt::GameObject*> covered;
    for (const Shot& s : shots_)
        for (const auto& ref : s.covers)
            if (qt::GameObject* p = ref.Get()) covered.push_back(p);
    return covered;
}

void AutoPlayer::Drag() {
    qt::Scene& scene = engine_.scene();
    qt::GameObject* stone = dragStone_.Get();
    auto* sling = stone ? stone->GetComponent<SlingShotScript>() : nullptr;
    if (!sling || !sling->catapult) {
        engine_.input().InjectPointerUp();
        dragStone_.Reset();
        return;
    }
    ++dragFrame_;
    // Just before letting go, aim again from where the car is now.
    if (dragFrame_ == kDragFrames)
        if (qt::GameObject* target = dragTarget_.Get())
            if (auto again = ChooseShot(*sling, target)) dragPull_ = again->shot.pull;
    glm::vec2 anchor(sling->catapult->transform().Position());
    glm::vec2 goal = anchor + dragPull_ * std::min(1.0f, float(dragFrame_) / kDragFrames);
    glm::vec2 window = engine_.graphics().WorldToScreen(scene, glm::vec3(goal, 0));
    if (dragFrame_ < kDragFrames + 1) {
        engine_.input().InjectPointerMove(window);
        return;
    }
    engine_.input().InjectPointerUp(window);
    qt::Rigidbody2D* carBody = CarBody(scene);
    Shot shot;
    shot.stone = stone;
    shot.pull = glm::vec2(stone->transform().Position()) - anchor;
    shot.anchor = anchor;
    if (carBody) shot.car = StateOf(*carBody);
    shot.expected = model_.Velocity(-shot.pull, shot.car);
    shot.framesLeft = 240;
    shots_.push_back(shot);
    ++releases_;
    dragStone_.Reset();
}

void AutoPlayer::Learn(Shot& shot) {
    --shot.framesLeft;
    qt::GameObject* stone = shot.stone.Get();
    auto* sling = stone ? stone->GetComponent<SlingShotScript>() : nullptr;
    auto* look = stone ? stone->GetComponent<qt::SpriteRenderer>() : nullptr;
    if (!sling || (look && !look->enabled())) {
        // It has landed: whatever it covered is hit or still standing.
        std::string standing;
        for (const auto& ref : shot.covers)
            if (auto* look = ref ? ref->GetComponent<qt::SpriteRenderer>() : nullptr; look && look->enabled())
                standing += " short of " + ref->name;
        if (stone && shot.measured)
            engine_.log().Debug(fmt::format("autoplay landed at ({:.2f}, {:.2f}){}", stone->transform().Position().x,
                                            stone->transform().Position().y, standing));
        shot.framesLeft = 0;
        return;
    }
    if (!sling->isReleased || shot.measured) return;
    shot.measured = true;
    glm::vec2 position(stone->transform().Position());
    glm::vec2 velocity = sling->rigidbody2d->velocity();
    glm::vec2 miss = velocity - shot.expected;
    engine_.log().Debug(fmt::format("autoplay release: pull ({:.2f}, {:.2f}) gave ({:.2f}, {:.2f}), off by ({:.2f}, {:.2f})",
                                    shot.pull.x, shot.pull.y, velocity.x, velocity.y, miss.x, miss.y));
    // A throw let go at once (the bands slowed it from the start) or one far off what any pull
    // does (a wheel landing hard mid-throw) would only teach noise.
    if (glm::length(position - shot.anchor) > 0.3f && glm::length(miss) < 3.0f)
        model_.Learn(-shot.pull, shot.car, velocity, position - shot.anchor);
    // Where this stone is going is now known exactly: if it is going to hit a prop, the next
    // stone can go to another one.
    auto* manager = engine_.scene().FindObjectOfType<PropsManagerScript>();
    if (!manager) return;
    Field field = Survey(engine_.scene(), *manager, -1e9f, Covered());
    bot::Flight flight = bot::TraceFlight(position, velocity, sling->circle ? sling->circle->radius() : 0.2f,
                                          field.road, field.boxes, 2.5f, BlastRadius(*sling));
    if (flight.hit >= 0) shot.covers.emplace_back(field.props[size_t(flight.hit)]);
    for (size_t i = 0; i < field.props.size() && i < 64; ++i)
        if ((flight.swept >> i) & 1) shot.covers.emplace_back(field.props[i]);
    engine_.log().Debug(fmt::format("autoplay flight: {} after {:.2f} s at ({:.2f}, {:.2f})",
                                    flight.hit >= 0 ? field.props[size_t(flight.hit)]->name : std::string("misses"),
                                    flight.seconds, flight.end.x, flight.end.y));
}
