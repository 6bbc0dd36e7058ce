#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/ChainCollider2D.h"
#include "runtime/Engine.h"
#include "runtime/Rigidbody2D.h"
#include "runtime/SpriteRenderer.h"
#include "runtime/UiSystem.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"

namespace {

constexpr float kGravity = 9.81f;
constexpr int kDragFrames = 6;
constexpr float kFireDistance = 16.0f;  // metres ahead of the car at which a prop is worth a shot
constexpr float kPi = 3.14159265f;
constexpr double kStuckSeconds = 10;
constexpr float kSteadyDegreesPerSecond = 12;  // game seconds without half a metre of progress
constexpr double kVideoSeconds = 5.6;  // a little over the video's countdown
constexpr float kPreferredAngle = 14;  // degrees: flat shots arrive before the car does

std::vector<glm::vec2> ActivePath(qt::Scene& scene) {
    for (qt::GameObject* o : scene.FindGameObjectsWithTag("Path"))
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
    if (engine_.scene().name() == "MainMenu") {
        if (!HandleAds()) MenuStep();
        return;
    }
    if (engine_.scene().name() != "GamePlay") return;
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
        GameConstants::levelNo = std::min(50, currentLevel_ + 1);
    }
    PressUi("PauseRestartButton");
    return true;
}

// The ad SDK's screens come first: say yes to the consent dialog, close a card once it can
// be closed, and turn down the revive and extra-stones offers (a video would pause the run).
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
    int level = std::clamp(levels->UnLockedLevelNumber, 1, 50);
    int page = (level - 1) / 20;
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
        if (mode_ == Mode::EveryLevel) GameConstants::levelNo = std::min(50, played + 1);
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
    qt::Scene& scene = engine_.scene();
    SlingShotScript* sling = WaitingStone(scene);
    auto* props = scene.FindObjectOfType<PropsManagerScript>();
    auto* gamePlay = scene.FindObjectOfType<GamePlayScript>();
    if (!sling || !props || !gamePlay) return;
    qt::GameObject* car = gamePlay->Cars[size_t(GameConstants::carNo - 1)].Get();
    auto* carBody = car ? car->GetComponent<qt::Rigidbody2D>() : nullptr;
    if (!carBody) return;
    glm::vec2 carPos(car->transform().Position());
    // The nearest standing prop ahead; stacked props are taken bottom first by their x.
    qt::GameObject* target = nullptr;
    for (auto& ref : props->CurrentLevel().LevelProps) {
        qt::GameObject* p = ref.Get();
        if (!p || p->transform().Position().x < carPos.x + 1.0f) continue;
        if (!target || p->transform().Position().x < target->transform().Position().x - 0.05f ||
            (std::abs(p->transform().Position().x - target->transform().Position().x) <= 0.05f &&
             p->transform().Position().y < target->transform().Position().y))
            target = p;
    }
    if (!target) return;
    glm::vec2 aim(target->transform().Position());
    if (aim.x - carPos.x > kFireDistance) return;
    if (lastTarget_ != target) aimShift_ = 0;
    // One stone at a time at the same prop, so each miss can teach the next pull, unless the
    // car is nearly there.
    if (!shots_.empty() && lastTarget_ == target && aim.x - carPos.x > 6.5f) return;
    aim.x += aimShift_;
    // A pitching car throws the stone off its line: wait for a steadier moment unless the prop
    // is close.
    if (std::abs(carBody->angularVelocity()) > kSteadyDegreesPerSecond && aim.x - carPos.x > 8.0f) return;
    auto pull = ChoosePull(*sling, aim, carBody->velocity());
    if (!pull) return;
    lastTarget_ = target;
    dragStone_ = &sling->gameObject();
    dragPull_ = *pull;
    dragFrame_ = 0;
    glm::vec2 at = engine_.graphics().WorldToScreen(scene, sling->transform().Position());
    engine_.input().InjectPointerDown(at);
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
    glm::vec2 anchor(sling->catapult->transform().Position());
    glm::vec2 goal = anchor + dragPull_ * std::min(1.0f, float(dragFrame_) / kDragFrames);
    glm::vec2 window = engine_.graphics().WorldToScreen(scene, glm::vec3(goal, 0));
    if (dragFrame_ < kDragFrames + 1) {
        engine_.input().InjectPointerMove(window);
        return;
    }
    engine_.input().InjectPointerUp(window);
    Shot shot;
    shot.stone = stone;
    shot.pull = glm::vec2(stone->transform().Position()) - anchor;
    shot.predictedRelease = anchor;
    shot.target = lastTarget_;
    shot.framesLeft = 90;
    shots_.push_back(shot);
    ++releases_;
    dragStone_.Reset();
}

std::optional<glm::vec2> AutoPlayer::ChoosePull(const SlingShotScript& sling, glm::vec2 target, glm::vec2 carVelocity) {
    qt::Scene& scene = engine_.scene();
    std::vector<glm::vec2> path = ActivePath(scene);
    glm::vec2 anchor(sling.catapult->transform().Position());
    glm::vec2 release = anchor + releaseOffset_ + carVelocity * (float(kDragFrames) / 60.0f);
    float reach = sling.maxStretch * 0.97f;
    float dx = target.x - release.x;
    float dy = target.y - release.y;
    if (dx <= 0.3f) return std::nullopt;
    std::optional<glm::vec2> best;
    float bestTime = 1e9f;
    float bestAngle = 0;
    for (float degrees = 12; degrees <= 72; degrees += 2) {
        float theta = degrees * kPi / 180;
        float c = std::cos(theta), tn = std::tan(theta);
        float denom = 2 * c * c * (dx * tn - dy);
        if (denom <= 0) continue;
        float speed = std::sqrt(kGravity * dx * dx / denom);
        glm::vec2 world = speed * glm::vec2(c, std::sin(theta));
        glm::vec2 spring = world - carVelocity - bias_;
        glm::vec2 pull = -spring / gain_;
        if (glm::length(pull) > reach) continue;
        float flight = dx / (speed * c);
        // The flight must clear the road on its way: sample it up to the prop's near side.
        bool clear = true;
        for (int k = 1; k < 40 && clear && !path.empty(); ++k) {
            float t = flight * float(k) / 40;
            glm::vec2 p = release + world * t - glm::vec2(0, 0.5f * kGravity * t * t);
            if (p.x > target.x - 0.45f) break;
            if (p.y < RoadHeightAt(path, p.x) + 0.25f) clear = false;
        }
        if (!clear) continue;
        // A steep fall is forgiving: a little too fast or too slow still lands on the prop.
        float score = std::abs(degrees - kPreferredAngle) + flight;
        if (score < bestTime) {
            bestTime = score;
            best = pull;
            bestAngle = degrees;
        }
    }
    if (best)
        engine_.log().Debug(fmt::format("autoplay aim: target ({:.2f}, {:.2f}) from ({:.2f}, {:.2f}) at {} degrees",
                                        target.x, target.y, release.x, release.y, bestAngle));
    return best;
}

void AutoPlayer::Learn(Shot& shot) {
    --shot.framesLeft;
    qt::GameObject* stone = shot.stone.Get();
    auto* sling = stone ? stone->GetComponent<SlingShotScript>() : nullptr;
    if (!sling) {
        shot.framesLeft = 0;
        return;
    }
    shot.last = glm::vec2(stone->transform().Position());
    auto* look = stone->GetComponent<qt::SpriteRenderer>();
    if (look && !look->enabled() && !shot.landed) {
        // The impact: a miss short or long moves the next aim at the same prop the other way.
        shot.landed = true;
        engine_.log().Debug(fmt::format("autoplay landed at ({:.2f}, {:.2f})", shot.last.x, shot.last.y));
        if (shot.target && shot.target == lastTarget_)
            aimShift_ += std::clamp(shot.target->transform().Position().x - shot.last.x, -2.0f, 2.0f) * 0.7f;
        shot.framesLeft = 0;
        return;
    }
    if (!sling->isReleased || shot.measured) return;
    engine_.log().Debug(fmt::format("autoplay released at ({:.2f}, {:.2f})", shot.last.x, shot.last.y));
    shot.measured = true;
    auto* gamePlay = engine_.scene().FindObjectOfType<GamePlayScript>();
    qt::GameObject* car = gamePlay ? gamePlay->Cars[size_t(GameConstants::carNo - 1)].Get() : nullptr;
    glm::vec2 carVelocity = car ? car->GetComponent<qt::Rigidbody2D>()->velocity() : glm::vec2(0);
    glm::vec2 velocity = sling->rigidbody2d->velocity() - carVelocity;
    glm::vec2 d = -shot.pull;
    float len2 = glm::dot(d, d);
    // Short pulls are mostly noise (the car's own speed dominates them): learn from real ones.
    if (len2 < 0.25f) return;
    float alpha = samples_ == 0 ? 1.0f : 0.3f;
    glm::vec2 before = gain_ * d + bias_;
    engine_.log().Debug(fmt::format("autoplay release error ({:.2f}, {:.2f}) at ({:.2f}, {:.2f}) offset ({:.2f}, {:.2f})",
                                    velocity.x - before.x, velocity.y - before.y,
                                    stone->transform().Position().x - shot.predictedRelease.x - releaseOffset_.x,
                                    stone->transform().Position().y - shot.predictedRelease.y - releaseOffset_.y,
                                    releaseOffset_.x, releaseOffset_.y));
    float gain = std::clamp(glm::dot(velocity, d) / len2, 5.0f, 12.0f);
    gain_ += alpha * (gain - gain_);
    glm::vec2 bias = velocity - gain_ * d;
    if (glm::length(bias) > 3.0f) bias = glm::normalize(bias) * 3.0f;
    bias_ += alpha * (bias - bias_);
    glm::vec2 predicted = gain_ * d + bias_;
    engine_.log().Debug(fmt::format("autoplay release: pull ({:.2f}, {:.2f}) gave ({:.2f}, {:.2f}), expected ({:.2f}, {:.2f})",
                                    shot.pull.x, shot.pull.y, velocity.x, velocity.y, predicted.x, predicted.y));
    glm::vec2 offset = glm::vec2(stone->transform().Position()) - shot.predictedRelease;
    releaseOffset_ += alpha * (offset - releaseOffset_);
    ++samples_;
}
