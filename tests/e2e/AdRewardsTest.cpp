// The rewarded-video offers in the real GamePlay scene, through the simulated network and
// the real pointer path: a crash offers the revive, spent stones offer extra stones.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "gameplay/CarControllerScript.h"
#include "gameplay/DebrisPool.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

using namespace qt;
using namespace qt::test;

namespace {

struct GamePlayRig {
    TestEngine t;
    explicit GamePlayRig(const std::string& mode) : t(AdsConfig(mode)) {
        GameConstants::ResetAllStatic();
        GameConstants::isLoaded = false;
        GameConstants::isGamePause = false;
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));  // asked on an earlier run
        RegisterGameScenes(*t.engine);
        t->LoadSceneNow("GamePlay");
        t.Frames(1);
        PastObjective(t);
    }
    GamePlayScript& gamePlay() { return *t.scene().FindObjectOfType<GamePlayScript>(); }
    GameOverScript& results() { return *gamePlay().gameOverScript; }
    StoneManager& stones() { return *t.scene().FindObjectOfType<StoneManager>(); }
    PropsManagerScript& props() { return *t.scene().FindObjectOfType<PropsManagerScript>(); }
    GameObject& car() { return *gamePlay().Cars[GameConstants::carNo - 1]; }
    bool Offered() { return results().revive_Dialog->activeSelf(); }
    std::string OfferText() { return results().reviveDialogue_Text->text; }
    void Unscaled(double seconds) {
        double end = t->time().unscaledTime + seconds;
        while (t->time().unscaledTime < end - 1e-9) t->Frame();
    }
    // The car drives into level 1's first prop and the game stops for the offer.
    void CrashWithOffer() {
        ASSERT_TRUE(RunUntil(
            t, [] { return GameConstants::isLoaded; }, 600));
        ASSERT_TRUE(RunUntil(
            t, [&] { return Offered(); }, 1200));
        EXPECT_EQ(OfferText(), "WATCH VIDEO TO Continue.");
        EXPECT_EQ(t->time().timeScale, 0.0f);
        EXPECT_EQ(GameConstants::videoType, VideoType::revive);
    }
    // Watches the video for `seconds` and closes it.
    void Watch(double seconds) {
        ASSERT_TRUE(PressUi(t, "ReviveYesButton"));
        ASSERT_TRUE(RunUntil(
            t, [&] { return Sim(t).Overlay() == "rewarded"; }, 10));
        Unscaled(seconds);
        ASSERT_TRUE(PressAd(t, "AdClose"));
        t.Frames(2);
    }
};

}  // namespace

TEST(AdRewards, AWatchedVideoRevivesTheCarAfterACrash) {
    GamePlayRig g("fill");
    g.CrashWithOffer();
    size_t standing = g.props().CurrentLevel().LevelProps.size();
    ASSERT_FALSE(g.car().GetComponent<CarControllerScript>()->PropsNearBy.empty());
    DebrisPool& debris = *g.t.scene().FindObjectOfType<DebrisPool>();
    const int chips = debris.PiecesOut();
    EXPECT_GT(chips, 0) << "the crash knocked chips off the prop";
    g.Watch(5.0);
    EXPECT_GT(debris.PiecesOut(), chips) << "the props the revive clears burst out of the way";
    EXPECT_FALSE(GameConstants::isLoaded);
    EXPECT_EQ(g.t->log().Count("OnRewardedVideoReceivedRewardEvent: adUnitId: " + AdsManager::RewardedVideo_ID +
                               " currency:stones amount:1"),
              1u);
    EXPECT_TRUE(g.car().GetComponent<CarControllerScript>()->PropsNearBy.empty());
    EXPECT_LT(g.props().CurrentLevel().LevelProps.size(), standing);
    EXPECT_EQ(g.t->time().timeScale, 1.0f);
    EXPECT_FALSE(GameConstants::isGamePause);
    float x = g.car().transform().Position().x;
    g.t.Seconds(1.0);
    EXPECT_GT(g.car().transform().Position().x, x + 1.0f);
    EXPECT_FALSE(g.Offered());
}

TEST(AdRewards, SpentStonesWithAReadyVideoOfferExtraStones) {
    GamePlayRig g("fill");
    ASSERT_TRUE(RunUntil(
        g.t, [] { return GameConstants::isLoaded; }, 600));
    g.stones().TotalStones = 1;
    g.stones().NextStone();  // the last stone leaves the slingshot
    g.Unscaled(0.9);
    EXPECT_FALSE(g.Offered());
    g.Unscaled(0.2);
    ASSERT_TRUE(g.Offered());
    EXPECT_EQ(g.OfferText(), "WATCH VIDEO TO Get More Stones.");
    EXPECT_EQ(g.t->time().timeScale, 0.0f);
    g.Watch(5.0);
    ASSERT_EQ(g.t->time().timeScale, 1.0f);
    g.t.Seconds(0.3);
    EXPECT_EQ(g.stones().TotalStones, 4);
    g.t.Frames(1);
    EXPECT_EQ(g.gamePlay().StonesLeft->text, "4");
    g.t.Seconds(0.6);
    auto loaded = [&] {
        for (SlingShotScript* s : g.t.scene().FindObjectsOfType<SlingShotScript>())
            if (!s->isReleased) return true;
        return false;
    };
    EXPECT_TRUE(loaded());
}

// The last stone breaks the last prop with a video ready: the offer that its release set
// coming is dropped, none opens over the cleared road, and the results come on time.
TEST(AdRewards, NoOfferOpensOverAWonLevel) {
    GamePlayRig g("fill");
    ASSERT_TRUE(RunUntil(
        g.t, [] { return GameConstants::isLoaded; }, 600));
    auto& standing = g.props().CurrentLevel().LevelProps;
    while (standing.size() > 1) {
        Ref<GameObject> prop = standing.front();
        g.props().RemovePropFromList(prop.Get());
        g.t.scene().Destroy(prop.Get());
    }
    g.stones().TotalStones = 1;  // as if the others had been thrown
    FireOnto(g.t, standing.front().Get());
    ASSERT_TRUE(standing.empty());
    EXPECT_EQ(g.stones().TotalStones, 0);
    bool offered = false;
    const double wonAt = g.t->time().time;
    ASSERT_TRUE(RunUntil(g.t, [&] {
        offered = offered || g.Offered() || GameConstants::isGamePause;
        return g.results().gameOver_Dialog->activeSelf();
    }));
    EXPECT_FALSE(offered);
    EXPECT_NEAR(g.t->time().time - wonAt, 4.0, 2.1);  // FireOnto lets up to 2 s of it go by
    EXPECT_EQ(g.results().gameOverTitle_text->text, "Level Complete");
    EXPECT_EQ(GameConstants::videoType, VideoType::revive) << "no extra stones were offered";
    EXPECT_TRUE(GameConstants::isLoaded) << "the video is still there for the next level";
}

// A video that goes away unpaid ends the offer the way "no" does: the crash takes its course,
// so the level never stays frozen or the car pushing against the prop.
TEST(AdRewards, AVideoClosedEarlyOrFailingToPlayPaysNothingAndTheCrashFailsTheLevel) {
    struct Case {
        const char* mode;
        double watch;
        const char* before;
        const char* after;
    };  // the line around the unit
    const Case cases[] = {
        {"fill", 1.5, "OnRewardedVideoClosedEvent: ", ""},
        {"fail", -1, "Failed to Play rewarded video ad unit ", ": the video could not be played"},
    };
    for (const Case& c : cases) {
        GamePlayRig g(c.mode);
        g.CrashWithOffer();
        size_t standing = g.props().CurrentLevel().LevelProps.size();
        if (c.watch >= 0) {
            g.Watch(c.watch);
        } else {
            ASSERT_TRUE(PressUi(g.t, "ReviveYesButton"));
            g.t.Frames(2);
            EXPECT_EQ(Sim(g.t).Overlay(), "");
        }
        EXPECT_TRUE(g.t->log().Contains(c.before + AdsManager::RewardedVideo_ID + c.after)) << c.mode;
        EXPECT_FALSE(g.t->log().Contains("OnRewardedVideoReceivedRewardEvent")) << c.mode;
        EXPECT_FALSE(GameConstants::isLoaded) << c.mode;
        EXPECT_EQ(g.props().CurrentLevel().LevelProps.size(), standing) << c.mode;
        EXPECT_FALSE(g.Offered()) << c.mode;
        EXPECT_EQ(g.t->time().timeScale, 1.0f) << c.mode;
        EXPECT_FALSE(GameConstants::isGamePause) << c.mode;
        EXPECT_EQ(g.t->log().Count("PropsManagerLevelFailed"), 1u) << c.mode;
        g.t.Seconds(2.1);
        EXPECT_EQ(g.results().gameOverTitle_text->text, "Game Over") << c.mode;
    }
}

// Started straight into a level, the SDK comes up after the level hid the banner: the banner it
// then makes stays hidden over the level and shows again in the menu.
TEST(AdRewards, ABannerMadeAfterTheLevelStartedStaysHiddenUntilTheMenu) {
    GamePlayRig rig("fill");
    Sim(rig.t).settings().interstitialStartSeconds = 0;  // the pause's interstitial shows at once
    const std::string& banner = AdsManager::bannerAd_Id;
    ASSERT_TRUE(RunUntil(
        rig.t, [&] { return CallCount(Sim(rig.t), "CreateBanner " + banner + " 0") == 1; }, 600));
    rig.t.Frames(90);  // the banner has loaded
    EXPECT_FALSE(Sim(rig.t).BannerVisible(banner));
    ASSERT_TRUE(PressUi(rig.t, "PauseButton"));
    rig.Unscaled(1.5);  // the pause's interstitial, closed once it lets the player
    ASSERT_TRUE(PressAd(rig.t, "AdClose"));
    ASSERT_TRUE(PressUi(rig.t, "PauseMainMenuButton"));
    EXPECT_TRUE(Sim(rig.t).BannerVisible(banner));
}

TEST(AdRewards, WithNoFillACrashFailsTheLevelAfterTwoSeconds) {
    GamePlayRig g("nofill");
    ASSERT_TRUE(RunUntil(
        g.t, [&] { return g.t->log().Contains("PropsManagerLevelFailed"); }, 1500));
    EXPECT_FALSE(g.Offered());
    EXPECT_TRUE(
        g.t->log().Contains("Failed to load rewarded video ad unit " + AdsManager::RewardedVideo_ID + ": no fill"));
    g.t.Seconds(1.9);
    EXPECT_FALSE(g.t->log().Contains("LevelFailed"));
    g.t.Seconds(0.2);
    EXPECT_EQ(g.t->log().Count("LevelFailed"), 1u);
    EXPECT_EQ(g.results().gameOverTitle_text->text, "Game Over");
}

// A full-screen card stops the game as leaving the app does: the car, the clock and the
// sound stand still, and no press reaches the game; closing it gives the game back.
TEST(AdRewards, AFullScreenCardHoldsTheGameUntilClosed) {
    GamePlayRig g("fill");
    Sim(g.t).settings().interstitialStartSeconds = 0;
    Sim(g.t).settings().interstitialIntervalSeconds = 0;
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
    ASSERT_TRUE(RunUntil(
        g.t, [&] { return Sim(g.t).HasInterstitial(AdsManager::interstitial_MM); }, 300));
    AdsManager::Show_Interstitial(AdsManager::interstitial_MM);
    g.t.Frames(1);
    ASSERT_EQ(Sim(g.t).Overlay(), "interstitial");
    float x = g.car().transform().Position().x;
    double gameTime = g.t->time().time;
    EXPECT_TRUE(g.t->audio().Paused());
    PressUi(g.t, "PauseButton");  // under the card
    g.Unscaled(1.5);
    EXPECT_EQ(g.car().transform().Position().x, x);
    EXPECT_EQ(g.t->time().time, gameTime);
    EXPECT_FALSE(g.gamePlay().pauseDialog_UI->activeSelf());
    ASSERT_TRUE(PressAd(g.t, "AdClose"));
    g.t.Frames(30);
    EXPECT_FALSE(g.t->audio().Paused());
    EXPECT_GT(g.car().transform().Position().x, x + 0.1f);
}
