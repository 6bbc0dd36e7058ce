/*
 * Feeds the ad listener events, fired by hand on the simulated network or raised by it as frames
 * run, and checks what comes out: log lines, GameConstants::isLoaded and the network's journal of
 * calls. ListenerFixture builds the chain in the order it needs: an engine, the manager attached
 * to it, then a scene whose builder makes the listener. The flag is static and outlives a fixture,
 * so tests that read it set it first. The consent test runs two engines in turn on one data folder
 * to see what is kept between starts.
 */
#include <gtest/gtest.h>

#include "ads/AdEventListener.h"
#include "ads/AdsManager.h"
#include "runtime/core/Scene.h"
#include "scenes/AdRig.h"
#include "state/GameConstants.h"
#include "tests/ads/AdTestSupport.h"

using namespace qt;
using namespace qt::test;

namespace {

struct ListenerFixture {
    TestEngine t;
    // Set by the scene builder, which runs inside LoadSceneNow, so it is ready once the
    // constructor ends. It belongs to the Menu scene and must not be used after another scene is
    // loaded.
    AdEventListener* listener = nullptr;
    explicit ListenerFixture(EngineConfig config = {}) : t(std::move(config)) {
        AdsManager::Attach(*t.engine);
        t->RegisterScene("Menu", [this](Scene& scene) { listener = AddAdListener(scene, nullptr, nullptr); });
        t->LoadSceneNow("Menu");
    }
    AdNetworkEvents& sdk() { return Sim(t).events(); }
    // Info entries only, in log order. The table test compares the whole list, so one extra Info
    // line fails a row just as a missing one does.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& e : t->log().Entries())
            if (e.level == LogLevel::Info) out.push_back(e.text);
        return out;
    }
};

}  // namespace

// What each notification logs and how it moves GameConstants::isLoaded.
TEST(AdEventListener, LogsItsExactTextsAndMirrorsTheRewardedVideo) {
    struct Row {
        std::string name;
        std::function<void(AdNetworkEvents&)> fire;
        std::vector<std::string> lines;
        std::optional<bool> isLoadedAfter;  // nullopt: unchanged
    };
    const std::string u = "c4e8a1d7b2f9e3c6a0d5b8e1f4a7c2d9";
    // In the last two places of a row {} means two things: no Info line at all, then an empty
    // optional, that is, a flag left as it was.
    const std::vector<Row> rows = {
        {"consent changed",
         [](auto& e) { e.consentStatusChanged.Invoke(ConsentStatus::Unknown, ConsentStatus::Consented, true); },
         {"OnConsetStatusChangedEvent: old=Unknown new=Consented personalInfoOk=True"},
         {}},
        {"consent denied",
         [](auto& e) { e.consentStatusChanged.Invoke(ConsentStatus::Consented, ConsentStatus::Denied, false); },
         {"OnConsetStatusChangedEvent: old=Consented new=Denied personalInfoOk=False"},
         {}},
        {"consent dialog failed",
         [](auto& e) { e.consentDialogFailed.Invoke("offline"); },
         {"OnConsentDialogFailedEvent: offline"},
         {}},
        {"consent dialog shown",
         [](auto& e) { e.consentDialogShown.Invoke(); },
         {"OnConsentDialogShownEvent: dialog shown"},
         {}},
        {"banner loaded", [&](auto& e) { e.bannerLoaded.Invoke(u, 50); }, {}, {}},
        {"banner failed",
         [&](auto& e) { e.bannerFailed.Invoke(u, "no fill"); },
         {"Failed to load banner ad unit " + u + ": no fill"},
         {}},
        {"interstitial loaded", [&](auto& e) { e.interstitialLoaded.Invoke(u); }, {}, {}},
        {"interstitial failed",
         [&](auto& e) { e.interstitialFailed.Invoke(u, ""); },
         {"Failed to load interstitial ad unit " + u},
         {}},
        {"interstitial dismissed", [&](auto& e) { e.interstitialDismissed.Invoke(u); }, {}, {}},
        {"video loaded", [&](auto& e) { e.rewardedLoaded.Invoke(u); }, {"OnRewardedVideoLoadedEvent: " + u}, true},
        {"video failed, empty error",
         [&](auto& e) { e.rewardedFailed.Invoke(u, ""); },
         {"Failed to load rewarded video ad unit " + u},
         false},
        {"video failed to play",
         [&](auto& e) { e.rewardedFailedToPlay.Invoke(u, "broken"); },
         {"Failed to Play rewarded video ad unit " + u + ": broken"},
         false},
        {"video closed", [&](auto& e) { e.rewardedClosed.Invoke(u); }, {"OnRewardedVideoClosedEvent: " + u}, {}},
        {"video shown", [&](auto& e) { e.rewardedShown.Invoke(u); }, {"OnRewardedVideoShownEvent: " + u}, false},
        {"reward",
         [&](auto& e) { e.rewardEarned.Invoke(u, "stones", 0); },
         {"OnRewardedVideoReceivedRewardEvent: adUnitId: " + u + " currency:stones amount:0"},
         false},
    };
    // Both start values are needed: a video that loads proves nothing when the flag is true
    // already, and one that closes must leave true as true and false as false.
    for (bool before : {false, true}) {
        ListenerFixture f;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name + (before ? ", isLoaded before" : ""));
            GameConstants::isLoaded = before;
            f.t->log().Clear();
            row.fire(f.sdk());
            EXPECT_EQ(f.Lines(), row.lines);
            EXPECT_EQ(GameConstants::isLoaded, row.isLoadedAfter.value_or(before));
        }
    }
}

TEST(AdEventListener, SdkStartRunsTheConsentStepThenMakesTheBannerAndAsksForAnInterstitial) {
    ListenerFixture f;
    ASSERT_TRUE(RunUntil(f.t, [&] { return Sim(f.t).Initialized(); }));
    f.t.Frames(1);
    std::vector<std::string> calls = Sim(f.t).Calls();
    // The index of the first matching call, or calls.size() when there is none. The three
    // comparisons below thus prove presence as well as order: in a journal of 8 calls a missing
    // banner gives 8, and 8 < inter fails, as inter is at most 8.
    auto at = [&](const std::string& line) { return std::find(calls.begin(), calls.end(), line) - calls.begin(); };
    long consent = at("LoadConsentDialog"), banner = at("CreateBanner " + AdsManager::bannerAd_Id + " 0");
    long inter = at("RequestInterstitial " + AdsManager::interstitial_MM);
    EXPECT_LT(consent, banner);
    EXPECT_LT(banner, inter);
    EXPECT_LT(inter, long(calls.size()));
    EXPECT_TRUE(f.t->log().Contains("_currentConsentStatus: Unknown"));
    // The dialog loads, the listener shows it, and the SDK says so.
    ASSERT_TRUE(RunUntil(f.t, [&] { return Sim(f.t).Overlay() == "consent"; }));
    f.t.Frames(1);
    EXPECT_EQ(CallCount(Sim(f.t), "ShowConsentDialog"), 1u);
    EXPECT_TRUE(f.t->log().Contains("OnConsentDialogShownEvent: dialog shown"));
}

TEST(AdEventListener, HearsNothingWhileDisabledAndSubscribesOncePerEnable) {
    ListenerFixture f;
    f.listener->SetEnabled(false);
    GameConstants::isLoaded = false;
    f.sdk().rewardedLoaded.Invoke("unit");
    EXPECT_FALSE(GameConstants::isLoaded);
    EXPECT_EQ(AdsManager::OnRewardedVideoShownEvent.ListenerCount(), 0u);
    f.listener->SetEnabled(true);
    // A second round of off and on: were the subscriptions not dropped on disabling, the count
    // below would be 2.
    f.listener->SetEnabled(false);
    f.listener->SetEnabled(true);
    EXPECT_EQ(AdsManager::OnRewardedVideoShownEvent.ListenerCount(), 1u);
    f.t->log().Clear();
    f.sdk().rewardedClosed.Invoke("unit");
    EXPECT_EQ(f.t->log().Count("OnRewardedVideoClosedEvent: unit"), 1u);
    // A scene change drops the old scene's listener.
    f.t->RegisterScene("Empty", [](Scene&) {});
    f.t->LoadSceneNow("Empty");
    // The events are static and outlive the scene, so a subscription left behind would still be
    // counted.
    EXPECT_EQ(AdsManager::OnRewardedVideoClosedEvent.ListenerCount(), 0u);
}

// The first start asks; the answer is kept by the network and not asked again.
TEST(AdEventListener, ConsentIsAskedOnFirstStartOnlyAndTheAnswerIsKept) {
    // Declared outside the block below, so that the folder outlives the first engine and the
    // second one finds the stored answer in it.
    TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    {
        ListenerFixture f(config);
        ASSERT_TRUE(RunUntil(f.t, [&] { return Sim(f.t).Overlay() == "consent"; }));
        ASSERT_TRUE(PressAd(f.t, "AdConsentYes"));
        f.t.Frames(1);
        EXPECT_EQ(Sim(f.t).Overlay(), "");
        EXPECT_EQ(f.t->store().GetInt(SimulatedAdNetwork::kConsentKey), int(ConsentStatus::Consented));
        EXPECT_TRUE(f.t->log().Contains("OnConsetStatusChangedEvent: old=Unknown new=Consented personalInfoOk=True"));
    }
    ListenerFixture again(config);
    ASSERT_TRUE(RunUntil(again.t, [&] { return Sim(again.t).Initialized(); }));
    // Checking that something does not happen needs time in which it could: three game seconds
    // with frames running.
    again.t.Seconds(3);
    EXPECT_TRUE(again.t->log().Contains("_shouldShowConsentDialog: False"));
    EXPECT_TRUE(again.t->log().Contains("_canCollectPersonalInfo: True"));
    EXPECT_EQ(CallCount(Sim(again.t), "LoadConsentDialog"), 0u);
    EXPECT_EQ(Sim(again.t).Overlay(), "");
}
