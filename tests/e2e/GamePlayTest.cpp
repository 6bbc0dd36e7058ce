// The car game in the real GamePlay scene, headless: stones pulled through the pointer path,
// props broken by the game's own collisions, the results screen, the delayed loads and the
// pause, checked on what the player sees and what the store holds.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/SoundManagerScript.h"
#include "gameplay/BombTriggerScript.h"
#include "gameplay/CarControllerScript.h"
#include "gameplay/Countdown.h"
#include "gameplay/DebrisPool.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/ShotTrace.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelData.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelConstants.h"
#include "state/LevelFlow.h"
#include "state/PersistentKeys.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

struct GamePlayRig {
    TestEngine t;
    explicit GamePlayRig(int level = 1, int car = 1, bool objectiveOk = true, int unlocked = 1)
        : t(AdsConfig("nofill")) {
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        GameConstants::isGamePause = false;
        // What the main menu writes on a first run; consent was answered on an earlier one.
        t->store().SetInt(PersistentKeys::cash, 100);
        t->store().SetInt(PersistentKeys::unlockLevelNo, unlocked);
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);  // takes the level and car from the command line
        GameConstants::levelNo = level;
        GameConstants::carNo = car;
        t->LoadSceneNow("GamePlay");
        t.Frames(2);
        if (objectiveOk) PastObjective(t);
    }
    GamePlayScript& gamePlay() { return *t.scene().FindObjectOfType<GamePlayScript>(); }
    GameOverScript& results() { return *gamePlay().gameOverScript; }
    StoneManager& stones() { return *t.scene().FindObjectOfType<StoneManager>(); }
    PropsManagerScript& props() { return *t.scene().FindObjectOfType<PropsManagerScript>(); }
    std::vector<Ref<GameObject>>& standing() { return props().CurrentLevel().LevelProps; }
    GameObject& car() { return *gamePlay().Cars[GameConstants::carNo - 1]; }
    bool ResultsShown() { return results().gameOver_Dialog->activeInHierarchy(); }
    std::string EffectPlayed() { return stones().soundManager->GameEffects_AudioSource->lastPlayed(); }

    SlingShotScript* Loaded() { return LoadedStone(t); }
    glm::vec2 OnCar(const Rigidbody2D& stone) {
        Rigidbody2D* body = car().GetComponent<Rigidbody2D>();
        return stone.velocity() - body->GetPointVelocity(stone.position());
    }
    void Unscaled(double seconds) {
        double end = t->time().unscaledTime + seconds;
        while (t->time().unscaledTime < end - 1e-9) t->Frame();
    }
    // Pulls the loaded stone through the pointer; its speed on the car on every frame from the
    // let-go until the release goes into `speeds`.
    Ref<SlingShotScript> Pull(glm::vec2 pull, std::vector<float>* speeds = nullptr) {
        if (!speeds) return PullStone(t, pull);
        return PullStone(t, pull,
                         [&](const SlingShotScript& s) { speeds->push_back(glm::length(OnCar(*s.rigidbody2d))); });
    }
    void FireOnto(GameObject* prop) { qt::test::FireOnto(t, prop); }
    // A prop taken off the road keeps no live collider for the moment before it goes: it must
    // stop no stone and crash no car. True while `prop` is gone or broken without one.
    bool BrokenAndInert(const Ref<GameObject>& prop) {
        if (!prop || props().Standing(prop.Get())) return true;
        const auto shapes = prop->GetComponents<Collider2D>();
        return std::none_of(shapes.begin(), shapes.end(), [](Collider2D* c) { return c->enabled(); });
    }
    // Breaks every standing prop the way the game does when a stone touches it.
    void BreakAll() {
        std::vector<Ref<GameObject>> all = standing();
        for (auto& p : all) {
            props().RemovePropFromList(p.Get());
            t.scene().Destroy(p.Get(), 0.1f);
        }
    }
    // Presses `name`, then checks the scene reloads as `scene` exactly 2 s later.
    void ExpectDelayedLoad(const std::string& name, const std::string& scene) {
        int loads = t->SceneLoadCount();
        ASSERT_TRUE(PressUi(t, name)) << name;
        t.Seconds(1.9);
        EXPECT_EQ(t->SceneLoadCount(), loads) << name;
        EXPECT_TRUE(gamePlay().LoadingImage->activeInHierarchy()) << name;
        t.Seconds(0.2);
        t.Frames(2);
        EXPECT_EQ(t->SceneLoadCount(), loads + 1) << name;
        EXPECT_EQ(t.scene().name(), scene) << name;
    }
};

}  // namespace

// The bands fling the stone from the driving car: it leaves them at its fastest on the car,
// away from the pull, whichever side of the anchor it was pulled to.
// A guided level not yet cleared waits under its objective panel, with the hand showing the
// throw on the real stone; OK sets the car off. A cleared or later level starts at once.
TEST(GamePlay, TheObjectivePanelHoldsAFirstLevelUntilOk) {
    struct Case {
        int level, unlocked;
        bool shows;
    };
    for (Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{1, 2, false}, Case{3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", unlocked " << c.unlocked);
        GamePlayRig g(c.level, 1, false, c.unlocked);
        GamePlayScript& gp = g.gamePlay();
        float x0 = g.car().transform().Position().x;
        g.t.Frames(90);
        float moved = g.car().transform().Position().x - x0;
        EXPECT_EQ(gp.objective_UI->activeInHierarchy(), c.shows);
        EXPECT_EQ(gp.flow->Phase(), c.shows ? LevelPhase::Paused : LevelPhase::Playing);
        if (!c.shows) {
            EXPECT_GT(moved, 0.5f);
            continue;
        }
        EXPECT_NEAR(moved, 0, 0.01f);
        EXPECT_EQ(g.t->time().timeScale, 0);
        EXPECT_FALSE(gp.objective_Text->text.empty());
        EXPECT_EQ(g.t.scene().FindObjectOfType<Countdown>()->text->text, "10:00") << "the clock shows the level's time";
        // The hand moves over the stone on the real clock while the game stands still.
        ASSERT_TRUE(gp.objectiveHand->activeInHierarchy());
        glm::vec3 stone = g.Loaded()->transform().Position();
        glm::vec3 a = gp.objectiveHand->transform().Position();
        g.t.Frames(20);
        glm::vec3 b = gp.objectiveHand->transform().Position();
        EXPECT_GT(glm::length(b - a), 0.05f);
        EXPECT_LT(glm::length(glm::vec2(b - stone)), 3.0f);
        // A tap on the pause button beneath the panel reaches nothing.
        PressUi(g.t, "PauseButton");
        g.t.Frames(2);
        EXPECT_FALSE(gp.pauseDialog_UI->activeInHierarchy());
        ASSERT_TRUE(PressUi(g.t, "ObjectiveOkButton"));
        g.t.Frames(60);
        EXPECT_FALSE(gp.objective_UI->activeInHierarchy());
        EXPECT_FALSE(gp.objectiveHand->activeInHierarchy());
        EXPECT_EQ(gp.flow->Phase(), LevelPhase::Playing);
        EXPECT_GT(g.car().transform().Position().x - x0, 0.5f);
    }
}

// The last shot's path stays as dots along its flight until the next stone is pressed.
TEST(GamePlay, TheLastShotLeavesATraceUntilTheNextPull) {
    GamePlayRig g(3);
    ShotTrace& trace = *g.stones().trace;
    Ref<SlingShotScript> shot = g.Pull({-1.4f, -0.7f});
    ASSERT_TRUE(shot);
    g.t.Seconds(0.5);
    EXPECT_GE(trace.DotsShown(), 4);
    g.t.Seconds(1.0);
    int dots = trace.DotsShown();
    SlingShotScript* next = g.Loaded();
    ASSERT_NE(next, nullptr);
    // The next pull starts a trace of its own.
    ASSERT_TRUE(g.Pull({-1.2f, -0.6f}));
    EXPECT_LT(trace.DotsShown(), dots);
}

// A thumb lands near the stone, rarely on it: a press within the grab radius takes it, one
// well away from it does not.
TEST(GamePlay, APressNearTheStoneTakesItAndOneFarAwayDoesNot) {
    GamePlayRig g(3);
    Engine& e = *g.t.engine;
    auto screen = [&](glm::vec3 world) { return e.graphics().WorldToScreen(e.scene(), world); };
    // Input is taken at the start of a frame, as the platform's would be.
    auto next = [&](const std::function<void()>& inject) {
        auto once = std::make_shared<bool>(false);
        e.AddFrameHook([once, inject] {
            if (!std::exchange(*once, true)) inject();
        });
        g.t.Frames(1);
    };
    struct Case {
        const char* name;
        glm::vec2 offset;
        bool takes;
    };
    for (const Case& c : {Case{"on it", {0, 0}, true}, Case{"a thumb's width off", {0.45f, 0.4f}, true},
                          Case{"below it", {0, -0.6f}, true}, Case{"far in front", {2.5f, 0.5f}, false}}) {
        ASSERT_TRUE(RunUntil(
            g.t, [&] { return g.Loaded() != nullptr; }, 120))
            << c.name;
        Ref<SlingShotScript> stone = g.Loaded();
        next([&] { e.input().InjectPointerDown(screen(stone->transform().Position() + glm::vec3(c.offset, 0))); });
        EXPECT_EQ(stone->clickedOn, c.takes) << c.name;
        glm::vec3 anchor = stone->catapult->transform().Position();
        for (int i = 1; i <= 6; ++i)
            next([&] { e.input().InjectPointerMove(screen(anchor + glm::vec3(-0.2f * i, -0.1f * i, 0))); });
        next([&] { e.input().InjectPointerUp(screen(anchor + glm::vec3(-1.2f, -0.6f, 0))); });
        g.t.Frames(30);
        EXPECT_EQ(stone && stone->isReleased, c.takes) << c.name;
    }
}

TEST(GamePlay, APullReleasesAtThePeakSpeedOnTheCarAndCountsTheStone) {
    GamePlayRig g;
    const int stones = int(g.standing().size()) + 2;
    EXPECT_EQ(g.stones().TotalStones, stones);
    EXPECT_EQ(g.gamePlay().StonesLeft->text, std::to_string(stones));
    g.t.Seconds(1.5);  // the car under way
    Rigidbody2D* car = g.car().GetComponent<Rigidbody2D>();
    ASSERT_GT(car->velocity().x, 1.0f);

    struct Case {
        const char* name;
        glm::vec2 pull;
    };
    int used = 0;
    for (const Case& c : {Case{"behind", {-1.3f, -0.7f}}, Case{"in front", {1.3f, -0.4f}}, Case{"below", {0, -1.4f}}}) {
        std::vector<float> speeds;
        Ref<SlingShotScript> stone = g.Pull(c.pull, &speeds);
        ASSERT_TRUE(stone) << c.name;
        ++used;
        ASSERT_GE(speeds.size(), 2u) << c.name;
        float peak = *std::max_element(speeds.begin(), speeds.end());
        EXPECT_GT(peak, 3.0f) << c.name << ": the spring never threw the stone";
        // It flies on with the velocity of its fastest frame; the car's changed by a frame's worth.
        glm::vec2 onCar = g.OnCar(*stone->rigidbody2d);
        EXPECT_NEAR(glm::length(onCar), peak, 0.1f) << c.name;
        EXPECT_EQ(stone->prevVelocity, onCar) << c.name;
        EXPECT_GT(glm::dot(onCar, -c.pull), 0.8f * peak * glm::length(c.pull))
            << c.name << ": flies away from the pull";
        EXPECT_EQ(g.EffectPlayed(), "ThrowingSound") << c.name;
        EXPECT_EQ(g.stones().TotalStones, stones - used) << c.name;
        g.t.Frames(1);
        EXPECT_EQ(g.gamePlay().StonesLeft->text, std::to_string(stones - used)) << c.name;
        // The next stone lies in the slingshot half a second later.
        g.t.Seconds(0.45);
        EXPECT_EQ(g.Loaded(), nullptr) << c.name;
        g.t.Seconds(0.1);
        EXPECT_NE(g.Loaded(), nullptr) << c.name;
    }
}

TEST(GamePlay, HitsBreakPropsMoveTheBarsAndArmTheBomb) {
    GamePlayRig g(3, 1, true, 3);  // four props: three hits and the bomb's
    const size_t total = g.standing().size();
    ASSERT_GE(total, 4u);
    StoneManager& sm = g.stones();
    ASSERT_EQ(sm.BombCounterFillValue, 3);

    // Each hit breaks its prop and fills the level bar and the bomb meter by a step; a stone on
    // the road empties the meter.
    struct Landing {
        bool onProp;
        int meter;  // after it
    };
    size_t hits = 0;
    for (const Landing& landing : {Landing{true, 1}, Landing{false, 0}, Landing{true, 1}, Landing{true, 2}}) {
        SCOPED_TRACE(hits);
        if (landing.onProp) {
            GameObject* prop = g.standing().back().Get();
            Ref<GameObject> held = prop;
            Ref<SlingShotScript> stone = g.Pull({-1.2f, -0.6f});
            ASSERT_TRUE(stone);
            stone->transform().SetPosition(prop->transform().Position() + glm::vec3(0, 1.2f, 0));
            stone->rigidbody2d->SetVelocity({0, -6});
            for (int i = 0; i < 120 && (stone || held); ++i) {
                g.t.Frames(1);
                EXPECT_TRUE(g.BrokenAndInert(held)) << "frame " << i;
            }
            ++hits;
            EXPECT_EQ(std::find_if(g.standing().begin(), g.standing().end(), [&](auto& p) { return p.Get() == prop; }),
                      g.standing().end());
            EXPECT_EQ(g.EffectPlayed(), "BarrelBreakingSound");
        } else {  // behind the car
            g.t.Seconds(0.6);
            Ref<SlingShotScript> stone = g.Pull({-1.2f, -0.6f});
            ASSERT_TRUE(stone);
            stone->transform().SetPosition(g.car().transform().Position() + glm::vec3(-2.5f, 1.5f, 0));
            stone->rigidbody2d->SetVelocity({0, -6});
            ASSERT_TRUE(RunUntil(
                g.t, [&] { return !stone; }, 200));
            EXPECT_EQ(g.EffectPlayed(), "GroundHitSound");
        }
        EXPECT_EQ(g.standing().size(), total - hits);
        EXPECT_EQ(sm.BombCounter, landing.meter);
        EXPECT_FLOAT_EQ(g.gamePlay().BombFillBar->fillAmount(), float(landing.meter) / 3.0f);
        EXPECT_FLOAT_EQ(g.gamePlay().levelFillbar->fillAmount(), float(hits) / float(total));
    }
    g.t.Seconds(0.6);
    // The release at one short of full arms the bomb; that stone's own hit counts from -1.
    Ref<SlingShotScript> armed = g.Pull({-1.2f, -0.6f});
    EXPECT_EQ(sm.BombCounter, -1);
    EXPECT_EQ(sm.Stone_Ins_Index, 1);
    g.t.Frames(1);
    // While the bomb waits the meter stays full and says so.
    EXPECT_FLOAT_EQ(g.gamePlay().BombFillBar->fillAmount(), 1.0f);
    EXPECT_TRUE(g.gamePlay().bombReady_Text->gameObject().activeInHierarchy());
    EXPECT_EQ(g.gamePlay().bombReady_Text->text, "BOMB READY");
    ASSERT_TRUE(armed);
    GameObject* last = g.standing().back().Get();
    glm::vec3 at = last->transform().Position();
    armed->transform().SetPosition({at.x, at.y + 1.2f, 0});
    armed->rigidbody2d->SetVelocity({0, -6});
    g.t.Seconds(1.0);
    EXPECT_EQ(sm.BombCounter, 0);
    EXPECT_EQ(g.standing().size(), total - hits - 1);
    SlingShotScript* bomb = g.Loaded();
    ASSERT_NE(bomb, nullptr);
    EXPECT_NE(bomb->bombScript.Get(), nullptr) << "the next stone is a bomb";
    EXPECT_FLOAT_EQ(g.gamePlay().BombFillBar->fillAmount(), 1.0f);
}

TEST(GamePlay, ABombBlastBreaksEveryPropItNoted) {
    GamePlayRig g;
    const size_t total = g.standing().size();
    ASSERT_GE(total, 3u);
    g.stones().BombCounter = g.stones().BombCounterFillValue - 1;  // the meter one short of full
    g.Pull({-1.2f, -0.6f});
    g.t.Seconds(0.6);
    SlingShotScript* bomb = g.Loaded();
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->bombScript.Get(), nullptr);
    Ref<SlingShotScript> flying = g.Pull({-1.2f, -0.6f});
    ASSERT_TRUE(flying);
    // Two props side by side under the bomb's way down; the third stays out of reach.
    GameObject* a = g.standing()[0].Get();
    GameObject* b = g.standing()[1].Get();
    Ref<GameObject> aRef = a, bRef = b;
    glm::vec3 base = g.standing()[2]->transform().Position() + glm::vec3(12, 0, 0);
    a->transform().SetPosition(base);
    b->transform().SetPosition(base + glm::vec3(1.2f, 0, 0));
    flying->transform().SetPosition(base + glm::vec3(0, 1.5f, 0));
    flying->rigidbody2d->SetVelocity({0, -6});
    size_t noted = 0;
    for (int i = 0; i < 60 && (flying || aRef || bRef); ++i) {
        if (flying) noted = flying->bombScript->PropsInRangeOfBomb.size();
        g.t.Frames(1);
        EXPECT_TRUE(g.BrokenAndInert(aRef) && g.BrokenAndInert(bRef)) << "frame " << i;
    }
    EXPECT_EQ(noted, 2u);
    g.t.Seconds(0.2);
    EXPECT_EQ(g.standing().size(), total - 2);
    EXPECT_FALSE(aRef) << "the blast removes the props it breaks";
    EXPECT_FALSE(bRef);
}

TEST(GamePlay, ABombNotesThePropsOverItWhileItWaitsAndBreaksThemAtItsImpact) {
    GamePlayRig g;
    const size_t total = g.standing().size();
    ASSERT_GE(total, 3u);
    g.stones().BombCounter = g.stones().BombCounterFillValue - 1;
    g.Pull({-1.2f, -0.6f});
    g.t.Seconds(0.6);
    SlingShotScript* bomb = g.Loaded();
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->bombScript.Get(), nullptr);
    // Hung over the waiting bomb, clear of the car, then put back on the road.
    Ref<GameObject> over = g.standing()[0];
    glm::vec3 place = over->transform().Position();
    over->transform().SetPosition(bomb->transform().Position() + glm::vec3(0, 2.0f, 0));
    g.t.Frames(3);
    EXPECT_TRUE(bomb->rigidbody2d->isKinematic());
    EXPECT_EQ(bomb->bombScript->PropsInRangeOfBomb.size(), 1u) << "the waiting bomb's blast area saw nothing";
    over->transform().SetPosition(place);

    Ref<SlingShotScript> flying = g.Pull({-1.2f, -0.6f});
    ASSERT_TRUE(flying);
    Ref<GameObject> target = g.standing()[1];
    glm::vec3 far = g.standing().back()->transform().Position() + glm::vec3(12, 0, 0);
    target->transform().SetPosition(far);
    flying->transform().SetPosition(far + glm::vec3(0, 1.5f, 0));
    flying->rigidbody2d->SetVelocity({0, -6});
    for (int i = 0; i < 60 && flying; ++i) g.t.Frames(1);
    g.t.Seconds(0.2);
    EXPECT_FALSE(target);
    EXPECT_FALSE(over) << "a prop noted while the bomb waited breaks at the impact, far away";
    EXPECT_EQ(g.standing().size(), total - 2);
}

// The first level with a stack of three props.
int FirstLevelWithATowerOfThree() {
    Log log;
    log.SetEcho(false);
    const GameData data = LoadGameData(log);
    for (size_t i = 0; i < data.levels.size(); ++i) {
        std::map<float, int> perX;
        for (const PropPlacement& p : data.levels[i].props)
            if (++perX[p.position.x] == 3) return int(i) + 1;
    }
    return 0;
}

TEST(GamePlay, PropsOfAStackDropIntoThePlacesOfTheBrokenOnes) {
    const int level = FirstLevelWithATowerOfThree();
    ASSERT_GT(level, 0) << "no level has a stack of three";
    GamePlayRig g(level);
    std::map<float, int> perX;
    for (auto& p : g.standing()) ++perX[p->transform().Position().x];
    float stack = std::find_if(perX.begin(), perX.end(), [](auto& e) { return e.second == 3; })->first;
    std::vector<Ref<GameObject>> column, others;
    for (auto& p : g.standing()) (p->transform().Position().x == stack ? column : others).push_back(p);
    ASSERT_EQ(column.size(), 3u);
    std::sort(column.begin(), column.end(),
              [](auto& a, auto& b) { return a->transform().Position().y < b->transform().Position().y; });
    std::vector<float> places;
    places.reserve(column.size());
    for (auto& p : column) places.push_back(p->transform().Position().y);
    // Only the stack stands, far ahead, so the car is nowhere near it.
    for (auto& p : others) {
        g.props().RemovePropFromList(p.Get());
        g.t.scene().Destroy(p.Get());
    }
    // A stone flying level into a prop, the way a flat throw arrives.
    auto fireAcross = [&](GameObject* prop) {
        Ref<SlingShotScript> stone = g.Pull({-1.2f, -0.6f});
        ASSERT_TRUE(stone);
        glm::vec3 at = prop->transform().Position();
        stone->transform().SetPosition({at.x - 1.0f, at.y, 0});
        stone->rigidbody2d->SetVelocity({10, 0});
        g.t.Seconds(1.0);
    };

    fireAcross(column[1].Get());  // the middle one
    EXPECT_FALSE(column[1]);
    ASSERT_TRUE(column[0] && column[2]);
    EXPECT_FLOAT_EQ(column[0]->transform().Position().y, places[0]) << "the one under it stays";
    EXPECT_NEAR(column[2]->transform().Position().y, places[1], 1e-4f) << "the top one takes its place";

    fireAcross(column[0].Get());  // then the bottom one
    EXPECT_FALSE(column[0]);
    ASSERT_TRUE(column[2]);
    EXPECT_NEAR(column[2]->transform().Position().y, places[0], 1e-4f) << "and drops again, onto the road";
    EXPECT_EQ(g.standing().size(), 1u);
}

// A broken prop flies apart: its pieces, real bodies, fall onto the road and lie there a
// moment, and nothing else feels them: the car drives on through them, they never count as
// props, and the next hit sounds a little different.
TEST(GamePlay, AHitThrowsPiecesThatLandOnTheRoadAndTouchNothingElse) {
    GamePlayRig g;
    DebrisPool& debris = *g.t.scene().FindObjectOfType<DebrisPool>();
    CarControllerScript& car = *g.car().GetComponent<CarControllerScript>();
    const size_t total = g.standing().size();
    g.FireOnto(g.standing().back().Get());
    const float firstPitch = g.stones().soundManager->GameEffects_AudioSource->lastPitch();
    g.FireOnto(g.standing().front().Get());  // the one the car comes to next
    EXPECT_NE(g.stones().soundManager->GameEffects_AudioSource->lastPitch(), firstPitch);
    EXPECT_EQ(g.standing().size(), total - 2) << "pieces are no props";
    std::vector<GameObject*> pieces = debris.PiecesInFlight();
    EXPECT_EQ(pieces.size(), 14u) << "each prop in four, and three chips of it";
    g.t.Seconds(1.6);
    const std::vector<glm::vec2>& road = g.gamePlay().Levels[0]->GetComponentInChildren<ChainCollider2D>()->points();
    for (GameObject* p : pieces) {
        EXPECT_NE(p->tag, "Prop");
        glm::vec3 at = p->transform().Position();
        const float ground = RoadHeightAt(road, at.x);
        EXPECT_GT(at.y, ground - 0.25f) << p->name << " at x " << at.x << ": fell through the road";
        EXPECT_LT(at.y, ground + 0.6f) << p->name << " at x " << at.x << ": not down on the road";
        EXPECT_LT(glm::length(p->GetComponent<Rigidbody2D>()->velocity()), 3.0f) << "settling, not flying";
        for (auto& seen : car.PropsNearBy) EXPECT_NE(seen.Get(), p) << "the car's trigger never hears a piece";
    }
    EXPECT_GT(g.car().GetComponent<Rigidbody2D>()->velocity().x, 1.0f) << "the car drives on";
    EXPECT_TRUE(GameConstants::isGameStarted);
    g.t.Seconds(debris.lifetime + debris.fadeTime);
    EXPECT_EQ(debris.PiecesOut(), 0) << "put away again";
}

// However many props break, the pieces are the same few objects, taken back oldest first.
TEST(GamePlay, DebrisIsCappedAndReused) {
    GamePlayRig g;
    DebrisPool& debris = *g.t.scene().FindObjectOfType<DebrisPool>();
    SpritePtr look = g.standing().front()->GetComponent<SpriteRenderer>()->sprite;
    g.car().SetActive(false);  // no crash of its own in the middle of the count
    g.Unscaled(0.3);  // the objective panel's closing look is gone
    const size_t objects = g.t.scene().Objects().size();
    for (int burst = 0; burst < 60; ++burst) {
        debris.Shatter(look, {float(burst % 7), 3}, {4, 0});
        g.t.Frames(3);
        ASSERT_LE(debris.PiecesOut(), debris.capacity);
        ASSERT_LE(debris.PopsOut(), debris.pops);
    }
    EXPECT_EQ(debris.PiecesOut(), debris.capacity);
    EXPECT_EQ(g.t.scene().Objects().size(), objects) << "nothing made per burst outlives it";
    g.t.Seconds(debris.lifetime + debris.fadeTime + 0.1);
    EXPECT_EQ(debris.PiecesOut(), 0);
    EXPECT_EQ(debris.PopsOut(), 0);
}

TEST(GamePlay, ACrashWithNoVideoFailsTwoSecondsLater) {
    GamePlayRig g;
    ASSERT_TRUE(RunUntil(
        g.t, [&] { return g.t->log().Contains("PropsManagerLevelFailed"); }, 2400));
    EXPECT_EQ(g.EffectPlayed(), "CarCrashSound");
    EXPECT_FALSE(GameConstants::isGameStarted);
    g.t.Seconds(1.9);
    EXPECT_FALSE(g.ResultsShown());
    g.t.Seconds(0.2);
    ASSERT_TRUE(g.ResultsShown());
    EXPECT_EQ(g.results().gameOverTitle_text->text, "Game Over");
    EXPECT_EQ(g.results().Cash_Text->text, "0");
    EXPECT_EQ(g.results().TotalCash_Text->text, "100");
    EXPECT_FALSE(g.results().NextButton->activeSelf());
    EXPECT_EQ(g.t->store().GetInt(PersistentKeys::cash), 100);
    // Props broken after the crash do not turn it into a win.
    g.BreakAll();
    g.t.Seconds(4.5);
    EXPECT_EQ(g.results().gameOverTitle_text->text, "Game Over");
    EXPECT_EQ(g.t->store().GetInt(PersistentKeys::unlockLevelNo), 1);
}

// The fail card says in one line why the level ended, and shows no stars.
TEST(GamePlay, TheFailCardSaysWhyTheLevelEnded) {
    struct Case {
        const char* name;
        std::function<void(GamePlayRig&)> end;
        const char* reason;
    };
    const Case cases[] = {
        {"a crash with stones left", [](GamePlayRig&) {}, "The car crashed into a prop."},
        {"a crash with the last stone spent", [](GamePlayRig& g) { g.stones().TotalStones = 0; },
         "Out of stones with props still on the road."},
        {"the clock run out", [](GamePlayRig& g) { g.t.scene().FindObjectOfType<Countdown>()->timeLeft = 0.05f; },
         "Time ran out before the road was clear."},
    };
    for (const Case& c : cases) {
        GamePlayRig g;
        c.end(g);
        ASSERT_TRUE(RunUntil(
            g.t, [&] { return g.ResultsShown(); }, 2400))
            << c.name;
        EXPECT_EQ(g.results().gameOverTitle_text->text, "Game Over") << c.name;
        UIText& note = *g.results().starNote_Text;
        EXPECT_TRUE(note.gameObject().activeInHierarchy()) << c.name;
        EXPECT_EQ(note.text, c.reason) << c.name;
        for (const Ref<UIImage>& star : g.results().star_Images)
            EXPECT_FALSE(star->gameObject().activeInHierarchy()) << c.name;
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::StarsKey(1)), 0) << c.name;
    }
}

TEST(GamePlay, TheLastPropCompletesTheLevelFourSecondsLater) {
    struct Case {
        int level;
        int cash;
        bool next;
        int levelAfter;
        int unlock;
        const char* summary;
    };
    for (const Case& c :
         {Case{1, 500, true, 2, 2, "LEVEL 1   STONES 1/"}, Case{50, 0, false, 50, 50, "LEVEL 50   STONES 1/"}}) {
        GamePlayRig g(c.level);
        const int given = g.stones().TotalStones;
        g.Pull({-1.2f, -0.6f});
        g.t.Seconds(0.6);
        g.BreakAll();
        g.t.Frames(1);
        EXPECT_FLOAT_EQ(g.gamePlay().levelFillbar->fillAmount(), 1.0f);
        g.t.Seconds(3.9);
        EXPECT_FALSE(g.ResultsShown()) << c.level;
        g.t.Seconds(0.2);
        GameObject& summit = *g.results().summit_Dialog;
        if (c.level == 50) {
            // The climb's end has its own short ending first, paid already, then the results.
            EXPECT_TRUE(summit.activeInHierarchy());
            EXPECT_FALSE(g.ResultsShown());
            EXPECT_EQ(g.t->store().GetInt(PersistentKeys::StarsKey(50)), 2) << "the one stone thrown broke nothing";
            EXPECT_EQ(g.results().summitStars_Text->text, "2/150");
            g.t.Seconds(g.results().summitSeconds);
            EXPECT_FALSE(summit.activeInHierarchy());
        }
        EXPECT_FALSE(summit.activeInHierarchy()) << c.level;
        ASSERT_TRUE(g.ResultsShown()) << c.level;
        EXPECT_EQ(g.results().gameOverTitle_text->text, "Level Complete");
        const int reward = std::stoi(g.results().Cash_Text->text);
        if (c.level == 1) {
            EXPECT_EQ(reward, c.cash);
        }
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::cash), 100 + reward) << c.level;
        EXPECT_EQ(g.results().TotalCash_Text->text, std::to_string(100 + reward));
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::unlockLevelNo), c.unlock) << c.level;
        EXPECT_EQ(GameConstants::levelNo, c.levelAfter) << c.level;
        EXPECT_EQ(g.results().NextButton->activeInHierarchy(), c.next) << c.level;
        EXPECT_TRUE(g.results().restart_Button->activeInHierarchy());
        EXPECT_EQ(g.results().summary_Text->text, c.summary + std::to_string(given)) << c.level;
    }
}

// Every level's reward path, the last one too: its reward paid, the next level unlocked and
// put next. (The full play of the first and last is above.)
TEST(GamePlay, CompletingEachLevelUnlocksTheNext) {
    GamePlayRig g;
    int cash = 100;
    for (int level = 1; level <= GameCounts::levels; ++level) {
        SCOPED_TRACE(level);
        GameConstants::levelNo = level;
        g.t->store().SetInt(PersistentKeys::unlockLevelNo, level);
        g.results().LevelComplete();
        cash += LevelConstants::levelReward[size_t(level - 1)];
        const int next = std::min(level + 1, GameCounts::levels);
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::unlockLevelNo), next);
        EXPECT_EQ(GameConstants::levelNo, next);
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::cash), cash);
    }
}

// The rate-us question over the results: "RATE" is kept and never asked again, "LATER" asks
// again after the next win.
TEST(GamePlay, TheRateUsAnswerIsKeptForTheNextWin) {
    struct Case {
        const char* button;
        int stored;
        bool askedAgain;
    };
    for (const Case& c : {Case{"RateUsYesButton", 3, false}, Case{"RateUsNoButton", 1, true}}) {
        SCOPED_TRACE(c.button);
        GamePlayRig g(3, 1, true, 3);
        g.t->store().SetInt(PersistentKeys::rateus, 1);
        for (int win = 0; win < 2; ++win) {
            if (win > 0) {
                const int loads = g.t->SceneLoadCount();
                ASSERT_TRUE(PressUi(g.t, "RestartButton"));
                ASSERT_TRUE(RunUntil(
                    g.t, [&] { return g.t->SceneLoadCount() > loads; }, 300));
                g.t.Frames(2);
            }
            g.BreakAll();
            ASSERT_TRUE(RunUntil(
                g.t, [&] { return g.ResultsShown(); }, 400));
            g.t.Frames(2);
            const bool asked = g.results().rateUs_Dialog->activeInHierarchy();
            EXPECT_EQ(asked, win == 0 || c.askedAgain) << "win " << win;
            if (win == 0) {
                ASSERT_TRUE(PressUi(g.t, c.button));
                EXPECT_FALSE(g.results().rateUs_Dialog->activeInHierarchy());
                EXPECT_EQ(g.t->store().GetInt(PersistentKeys::rateus), c.stored);
            }
        }
    }
}

// A level's stars come from the stones it wasted, pop in one by one with a sound each, and the
// store keeps the best: a better replay raises them (and says so), a worse one keeps them.
// Each run is the same level again through the results' own Retry.
TEST(GamePlay, TheStarsOfALevelAreItsBestRunsAndAReplayNeverLowersThem) {
    constexpr int kLevel = 12;  // past the first band, which forgives a wasted stone
    struct Run {
        int wasted;
        int stars;  // this run's
        int kept;  // in the store afterwards
        bool newBest;
    };
    GamePlayRig g(kLevel, 1, true, kLevel);
    int cash = 100, runs = 0;
    for (const Run& run : {Run{2, 1, 1, false}, Run{0, 3, 3, true}, Run{1, 2, 3, false}}) {
        SCOPED_TRACE(runs);
        if (runs++ > 0) {
            if (g.results().rateUs_Dialog->activeInHierarchy()) {
                ASSERT_TRUE(PressUi(g.t, "RateUsNoButton"));
            }
            ASSERT_TRUE(PressUi(g.t, "RestartButton"));
            int loads = g.t->SceneLoadCount();
            ASSERT_TRUE(RunUntil(
                g.t, [&] { return g.t->SceneLoadCount() > loads; }, 300));
            g.t.Frames(2);
            ASSERT_EQ(GameConstants::levelNo, kLevel);
        }
        for (int i = 0; i < run.wasted; ++i) {  // onto the road behind the car
            Ref<SlingShotScript> stone = g.Pull({-1.2f, -0.6f});
            ASSERT_TRUE(stone);
            glm::vec3 behind = g.car().transform().Position() + glm::vec3(-2.5f, 1.5f, 0);
            stone->transform().SetPosition(behind);
            stone->rigidbody2d->SetVelocity({0, -6});
            ASSERT_TRUE(RunUntil(
                g.t, [&] { return !stone; }, 200));
        }
        while (!g.standing().empty()) g.FireOnto(g.standing().front().Get());
        ASSERT_TRUE(RunUntil(
            g.t, [&] { return g.ResultsShown(); }, 400));
        cash += LevelConstants::levelReward[kLevel - 1];
        EXPECT_EQ(g.results().StonesWasted(), run.wasted);
        EXPECT_EQ(g.results().starsEarned, run.stars);
        // In the store with the reward, whatever the dialog still has to show.
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::StarsKey(kLevel)), run.kept);
        EXPECT_EQ(g.t->store().GetInt(PersistentKeys::cash), cash);
        auto lit = [&] {
            int n = 0;
            for (const Ref<UIImage>& star : g.results().star_Images) n += star->color.a == 1;
            return n;
        };
        EXPECT_EQ(lit(), 0) << "the stars pop in after the dialog";
        g.t.Seconds(0.5);
        EXPECT_EQ(lit(), std::min(1, run.stars));
        g.t.Seconds(1.2);
        EXPECT_EQ(lit(), run.stars);
        const auto& played = g.stones().soundManager->GameEffects_AudioSource->played();
        EXPECT_EQ(std::count(played.begin(), played.end(), "starEarned"), run.stars) << "a sound for each star";
        UIText& note = *g.results().starNote_Text;
        EXPECT_EQ(note.gameObject().activeInHierarchy() && note.text == "NEW BEST!", run.newBest);
    }
}

TEST(GamePlay, RestartAndMenuLoadTwoSecondsAfterThePress) {
    struct Case {
        int level;
        bool complete;
        const char* button;
        const char* scene;
        int levelAfter;
    };
    const Case cases[] = {
        {3, false, "PauseRestartButton", "GamePlay", 3}, {3, false, "PauseMainMenuButton", "MainMenu", 1},
        {3, true, "RestartButton", "GamePlay", 3},       {3, true, "NextButton", "GamePlay", 4},
        {3, true, "ResultsMenuButton", "MainMenu", 1},  // the menu's level selection starts at 1
        {50, true, "RestartButton", "GamePlay", 50},
    };
    for (const Case& c : cases) {
        GamePlayRig g(c.level);
        if (c.complete) {
            g.BreakAll();
            g.t.Seconds(c.level == 50 ? 4.1 + g.results().summitSeconds : 4.1);  // the climb's end first
            ASSERT_TRUE(g.ResultsShown()) << c.button;
            PressUi(g.t, "RateUsNoButton");  // the rate-us question may stand in front
        } else {
            ASSERT_TRUE(PressUi(g.t, "PauseButton"));
            ASSERT_EQ(g.t->time().timeScale, 0.0f);
        }
        g.ExpectDelayedLoad(c.button, c.scene);
        EXPECT_EQ(GameConstants::levelNo, c.levelAfter) << c.button;
        EXPECT_EQ(g.t->time().timeScale, 1.0f) << c.button;
        if (std::string(c.scene) == "GamePlay") {
            EXPECT_FALSE(GameConstants::isGamePause) << c.button;
            EXPECT_TRUE(GameConstants::isGameStarted) << c.button;
            EXPECT_EQ(g.stones().TotalStones, int(g.standing().size()) + 2) << c.button;
        }
    }
}

TEST(GamePlay, APauseFreezesTheCarAndEveryWait) {
    GamePlayRig g;
    g.t.Seconds(1.0);
    g.BreakAll();  // the level-complete wait is running
    g.t.Seconds(1.0);
    ASSERT_TRUE(PressUi(g.t, "PauseButton"));
    EXPECT_EQ(g.t->time().timeScale, 0.0f);
    EXPECT_TRUE(GameConstants::isGamePause);
    EXPECT_TRUE(g.gamePlay().pauseDialog_UI->activeInHierarchy());
    const glm::vec3 car = g.car().transform().Position();
    const double clock = g.t->time().time;
    g.Unscaled(10.0);
    EXPECT_FALSE(g.ResultsShown());
    EXPECT_EQ(g.car().transform().Position(), car);
    EXPECT_EQ(g.t->time().time, clock);

    ASSERT_TRUE(PressUi(g.t, "ResumeButton"));
    EXPECT_EQ(g.t->time().timeScale, 1.0f);
    EXPECT_FALSE(GameConstants::isGamePause);
    EXPECT_FALSE(g.gamePlay().pauseDialog_UI->activeInHierarchy());
    g.t.Seconds(2.8);
    EXPECT_FALSE(g.ResultsShown());
    g.t.Seconds(0.4);
    EXPECT_TRUE(g.ResultsShown());
}

// The pause dialog pops in and out on the real clock while the game's stands at 0, and its
// buttons answer from the first frame they are seen.
TEST(GamePlay, APausedGameStillAnimatesItsDialog) {
    GamePlayRig g;
    auto panelScale = [&] { return g.gamePlay().pauseDialog_UI->transform().Find("Panel")->LocalScale().x; };
    auto dim = [&] { return g.gamePlay().pauseDialog_UI->GetComponent<UIImage>()->color.a; };
    ASSERT_TRUE(PressUi(g.t, "PauseButton"));
    EXPECT_LT(panelScale(), 1.0f) << "still opening";
    const float opening = dim();
    g.Unscaled(0.5);
    EXPECT_EQ(g.t->time().timeScale, 0.0f);
    EXPECT_EQ(panelScale(), 1.0f);
    EXPECT_GT(dim(), opening);

    ASSERT_TRUE(PressUi(g.t, "ResumeButton"));
    EXPECT_EQ(g.t->time().timeScale, 1.0f);
    ASSERT_TRUE(g.t.scene().Find("~PauseDialog")) << "the dialog's look goes out after it";
    ASSERT_TRUE(g.t.scene().Find("~ResumeButton"));
    EXPECT_FALSE(g.t.scene().Find("~ResumeButton")->GetComponent<Button>()) << "a look, not a control";
    g.Unscaled(0.4);
    EXPECT_FALSE(g.t.scene().Find("~PauseDialog", true));

    ASSERT_TRUE(PressUi(g.t, "PauseButton"));
    ASSERT_TRUE(PressUi(g.t, "ResumeButton")) << "pressed while it pops in";
    EXPECT_FALSE(GameConstants::isGamePause);
    EXPECT_FALSE(g.gamePlay().pauseDialog_UI->activeInHierarchy());
}

// A first start straight into a level: the consent question comes up over it, and the level
// (car, clock, timers) waits under it until it is answered.
TEST(GamePlay, AFirstStartIntoALevelWaitsUnderTheConsentQuestion) {
    TestEngine t;
    GameConstants::ResetAllStatic();
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = 5;
    t->LoadSceneNow("GamePlay");
    ASSERT_TRUE(RunUntil(t, [&] { return Sim(t).Overlay() == "consent"; }));
    auto& gamePlay = *t.scene().FindObjectOfType<GamePlayScript>();
    GameObject& car = *gamePlay.Cars[GameConstants::carNo - 1];
    const glm::vec3 at = car.transform().Position();
    const double clock = t->time().time;
    t.Frames(180);
    EXPECT_EQ(car.transform().Position(), at);
    EXPECT_EQ(t->time().time, clock);

    ASSERT_TRUE(PressAd(t, "AdConsentYes"));
    t.Frames(60);
    EXPECT_GT(t->time().time, clock + 0.9);
    EXPECT_NE(car.transform().Position(), at) << "the level goes on once answered";
}

TEST(GamePlay, APausedCarGetsNoDrivingForce) {
    GamePlayRig g;
    auto* body = g.car().GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    auto stopCar = [&] {
        for (Rigidbody2D* b : g.car().GetComponentsInChildren<Rigidbody2D>()) {
            b->SetVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
    };
    g.t.Seconds(0.5);
    GameConstants::isGamePause = true;  // the flag alone, with the clock still running
    stopCar();
    g.t.Seconds(1.0);
    const float paused = glm::length(body->velocity());
    GameConstants::isGamePause = false;
    stopCar();
    g.t.Seconds(1.0);
    EXPECT_GT(glm::length(body->velocity()), paused + 1.0f);
}
