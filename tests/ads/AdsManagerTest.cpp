/*
 * Calls the static operations of AdsManager and checks what reaches the simulated network, mostly
 * by noting the length of its journal, making one call and comparing the lines added since.
 * AdsFixture attaches the manager to a fresh engine and runs frames until the SDK has started, so
 * a test begins with only the start-up calls in the journal. The stored settings, the consent
 * answer and the network's own settings are changed between calls to see which operations still
 * get through. The last test detaches the manager instead and expects the journal to stay empty.
 */
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsTestPanel.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Scene.h"
#include "state/GameConstants.h"
#include "state/PersistentKeys.h"
#include "tests/ads/AdTestSupport.h"

using namespace qt;
using namespace qt::test;

namespace {

// An empty scene with the manager attached and its SDK started (no listener: nothing else runs).
struct AdsFixture {
    TestEngine t;
    explicit AdsFixture(EngineConfig config = {}) : t(std::move(config)) {
        // Has to come before EnsureInstance, which returns false while no engine is attached.
        AdsManager::Attach(*t.engine);
        t->RegisterScene("Blank", [](Scene&) {});
        t->LoadSceneNow("Blank");
        // Made by hand, since the blank scene's builder creates nothing. The SDK then starts over
        // the following frames, hence the wait.
        AdsManager::EnsureInstance();
        RunUntil(t, [&] { return Sim(t).Initialized(); });
    }
    SimulatedAdNetwork& sim() { return Sim(t); }
    // The calls made since the journal was `from` lines long; empty if none were. Calls() is asked
    // twice, so it must return a reference to the one journal for the two iterators to belong
    // together. `from` must not exceed the present length.
    std::vector<std::string> CallsAfter(size_t from) {
        return {sim().Calls().begin() + long(from), sim().Calls().end()};
    }
};

}  // namespace

TEST(AdsManager, StartsTheSdkWithTheBannerUnitAndRegistersEveryUnitOnItsFirstFrame) {
    AdsFixture f;
    const std::vector<std::string> expected = {
        "Initialize " + AdsManager::bannerAd_Id, "RegisterBanner " + AdsManager::bannerAd_Id,
        "RegisterInterstitial " + AdsManager::interstitial_MM, "RegisterInterstitial ",
        "RegisterRewardedVideo " + AdsManager::RewardedVideo_ID};
    // The whole journal is compared, so this also proves that nothing is created, requested or
    // shown during the start itself.
    EXPECT_EQ(f.sim().Calls(), expected);
    const AdSdkConfig& config = *f.sim().LastConfig();
    EXPECT_TRUE(config.mediatedNetworks.empty());
    EXPECT_FALSE(config.allowLegitimateInterest);
    EXPECT_EQ(config.logLevel, 20);
    EXPECT_EQ(AdsManager::interstitial_GO, "");
    // Fatal on failure, because the checks below go through Instance.
    ASSERT_TRUE(AdsManager::Instance);
    EXPECT_EQ(AdsManager::Instance->_interstitialAdUnits, (std::vector<std::string>{AdsManager::interstitial_MM, ""}));
    EXPECT_EQ(AdsManager::Instance->gameObject().name, "AdsManager");
}

TEST(AdsManager, UnitsComeFromTheSettingsFileAsLowercaseHex) {
    AdsFixture f;
    // Exactly 32 characters, each 0-9 or a-f; an uppercase digit fails.
    auto hex = [](const std::string& id) {
        return id.size() == 32 &&
               std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
    };
    for (const std::string* id :
         {&AdsManager::bannerAd_Id, &AdsManager::interstitial_MM, &AdsManager::RewardedVideo_ID})
        EXPECT_TRUE(hex(*id)) << *id;
    // The settings are searched as plain text, not parsed. The quotes round each id rule out a
    // match inside a longer one, and the network check needs exactly one space after its colon, so
    // reformatting the file can break this test.
    std::string file = ReadFile(qt::Assets::PathOf("config/ads.json"));
    for (const std::string* id :
         {&AdsManager::bannerAd_Id, &AdsManager::interstitial_MM, &AdsManager::RewardedVideo_ID})
        EXPECT_NE(file.find("\"" + *id + "\""), std::string::npos) << *id;
    EXPECT_NE(file.find("\"network\": \"" + AdsManager::NetworkName() + "\""), std::string::npos);
    // Built-in ids could equal those in the file, and then the checks above would pass either way;
    // this one tells that no fallback took place.
    EXPECT_FALSE(f.t->log().Contains("using the built-in ad units"));
}

// The stored switch turns off the banner and the interstitials and nothing else.
TEST(AdsManager, IsAdsRemoveGatesBannerAndInterstitialsOnEveryCall) {
    struct Op {
        // A plain function pointer, so the lambdas in the table may capture nothing; they read the
        // unit id from the static member instead.
        void (*call)();
        std::string line;
        // True if the stored switch is meant to stop this call.
        bool gated;
    };
    for (int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        AdsFixture f;
        const std::string banner = AdsManager::bannerAd_Id, mm = AdsManager::interstitial_MM;
        const std::vector<Op> ops = {
            {AdsManager::CreateBanner, "CreateBanner " + banner + " 0", true},
            {AdsManager::ShowBanner, "ShowBanner " + banner + " true", true},
            {[] { AdsManager::Load_Interstitial(AdsManager::interstitial_MM); }, "RequestInterstitial " + mm, true},
            {[] { AdsManager::Show_Interstitial(AdsManager::interstitial_MM); }, "ShowInterstitial " + mm, true},
            {AdsManager::HideBanner, "ShowBanner " + banner + " false", false},
            {AdsManager::DestroyBanner, "DestroyBanner " + banner, false},
            {AdsManager::Load_RewardedVideo, "RequestRewardedVideo " + AdsManager::RewardedVideo_ID, false},
            {AdsManager::Show_RewardedVideo, "ShowRewardedVideo " + AdsManager::RewardedVideo_ID, false},
        };
        for (const Op& op : ops) {
            // Written between calls: the switch is read each time, never cached.
            f.t->store().SetInt(PersistentKeys::isAdsRemove, removed);
            // No frame runs between this and the comparison, so the added lines come from the one
            // call alone.
            size_t before = f.sim().Calls().size();
            op.call();
            bool reached = f.CallsAfter(before) == std::vector<std::string>{op.line};
            // With removed = 1 a gated call gives !(true && 1) = false and must not get through,
            // while HideBanner gives !(false && 1) = true. With removed = 0 the result is true for
            // every row.
            EXPECT_EQ(reached, !(op.gated && removed)) << op.line;
        }
    }
}

TEST(AdsManager, RewardedRequestCarriesItsFixedParametersAndIsSkippedWhileOneIsReady) {
    AdsFixture f;
    GameConstants::isLoaded = false;
    AdsManager::Load_RewardedVideo();
    const RewardedRequest& r = *f.sim().LastRewardedRequest();
    EXPECT_EQ(r.keywords, "rewarded, video, " + AdsManager::NetworkName());
    // The line above follows whatever name is configured; this one pins the name itself, so a new
    // network name in the settings fails here only.
    EXPECT_EQ(r.keywords, "rewarded, video, pebblenet");
    EXPECT_EQ(r.userDataKeywords, "");
    EXPECT_TRUE(r.mediationSettings.empty());
    EXPECT_EQ(r.latitude, 37.7833);
    EXPECT_EQ(r.longitude, 122.4167);
    EXPECT_EQ(r.customerId, "customer101");
    // A default request serves as the yardstick: interstitials are asked for without keywords of
    // their own.
    const InterstitialRequest none;
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
    EXPECT_EQ(f.sim().LastInterstitialRequest()->keywords, none.keywords);
    EXPECT_EQ(f.sim().LastInterstitialRequest()->userDataKeywords, none.userDataKeywords);

    // Readiness is asked of the manager here and is separate from GameConstants::isLoaded: it
    // turns true while the flag stays false to the end of the test.
    ASSERT_TRUE(RunUntil(f.t, [] { return AdsManager::IsLoaded_RewardedVideo(); }));
    size_t before = f.sim().Calls().size();
    AdsManager::Load_RewardedVideo();
    // An unchanged length means the second request was dropped before it reached the network, not
    // refused by it.
    EXPECT_EQ(f.sim().Calls().size(), before);
    EXPECT_FALSE(GameConstants::isLoaded);  // nobody listens here; the flag keeps its value
}

TEST(AdsManager, ASecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    AdsFixture f;
    AdsManager* first = AdsManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    GameObject* other = f.t.scene().CreateObject("Another");
    // The returned pointer is not kept, as the component is gone after the next frame.
    other->AddComponent<AdsManager>();
    f.t.Frames(1);
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_EQ(other->GetComponent<AdsManager>(), nullptr);
    EXPECT_NE(f.t.scene().Find("Another"), nullptr);  // only the component went
    // The count covers the whole run, so the second manager did not start the SDK again before it
    // went.
    EXPECT_EQ(CallCount(f.sim(), "Initialize " + AdsManager::bannerAd_Id), 1u);
}

TEST(AdsManager, TheManagerSurvivesSceneLoads) {
    AdsFixture f;
    AdsManager* first = AdsManager::Instance.Get();
    f.t->LoadSceneNow("Blank");
    f.t.Frames(2);
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    // The same pointer alone would not reveal a second manager made by the reload; the count does.
    EXPECT_EQ(f.t.scene().FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST(AdsManager, ConsentStepLogsItsSnapshotAndAsksForTheDialogOnlyWhenTheSdkSaysSo) {
    struct Case {
        // nullopt stands for not known, and is logged as nothing after the colon.
        std::optional<bool> gdpr;
        // The number the network keeps in the store: by the lines below 0 reads as Unknown, 1 as
        // Denied and 2 as Consented.
        int storedConsent;
        std::vector<std::string> lines;
        bool loadsDialog;
    };
    // The dialog is wanted in the first case only, where GDPR applies and no answer is stored. An
    // answer of 2 ends the asking and allows collection; where GDPR does not apply, collection is
    // allowed even with the answer Unknown.
    const std::vector<Case> cases = {
        {true,
         0,
         {"_canCollectPersonalInfo: False", "_currentConsentStatus: Unknown", "_shouldShowConsentDialog: True",
          "_isGdprApplicable: True"},
         true},
        {true,
         2,
         {"_canCollectPersonalInfo: True", "_currentConsentStatus: Consented", "_shouldShowConsentDialog: False",
          "_isGdprApplicable: True"},
         false},
        {false,
         0,
         {"_canCollectPersonalInfo: True", "_currentConsentStatus: Unknown", "_shouldShowConsentDialog: False",
          "_isGdprApplicable: False"},
         false},
        {std::nullopt,
         1,
         {"_canCollectPersonalInfo: False", "_currentConsentStatus: Denied", "_shouldShowConsentDialog: False",
          "_isGdprApplicable: "},
         false},
    };
    for (const Case& c : cases) {
        AdsFixture f;
        f.sim().settings().gdprApplies = c.gdpr;
        f.t->store().SetInt(SimulatedAdNetwork::kConsentKey, c.storedConsent);
        f.t->log().Clear();
        // Run by hand once the settings and the stored answer are in place, since the fixture's
        // own start came before them.
        AdsManager::SdkInitialized();
        std::vector<std::string> logged;
        // Searching backwards from position 0 can match only at the first character, so this keeps
        // the entries that begin with an underscore.
        for (const auto& e : f.t->log().Entries())
            if (e.text.rfind('_', 0) == 0) logged.push_back(e.text);
        EXPECT_EQ(logged, c.lines);
        EXPECT_EQ(CallCount(f.sim(), "LoadConsentDialog"), c.loadsDialog ? 1u : 0u);
        // The static copy must follow each case, going back to nullopt in the last one after
        // holding a value.
        EXPECT_EQ(AdsManager::_isGdprApplicable, c.gdpr);
    }
}

TEST(AdsManager, TestPanelForwardsEachButtonToItsOperation) {
    AdsFixture f;
    auto* panel = f.t.scene().CreateObject("AdsTestPanel")->AddComponent<AdsTestPanel>();
    const std::string banner = AdsManager::bannerAd_Id, mm = AdsManager::interstitial_MM;
    const std::vector<std::pair<void (AdsTestPanel::*)(), std::string>> handlers = {
        {&AdsTestPanel::CreateBanner, "CreateBanner " + banner + " 0"},
        {&AdsTestPanel::HideBanner, "ShowBanner " + banner + " false"},
        {&AdsTestPanel::ShowBanner, "ShowBanner " + banner + " true"},
        {&AdsTestPanel::DestroyBanner, "DestroyBanner " + banner},
        {&AdsTestPanel::LoadInterstitial, "RequestInterstitial " + mm},
        {&AdsTestPanel::ShowInterstitial, "ShowInterstitial " + mm},
        {&AdsTestPanel::LoadRV, "RequestRewardedVideo " + AdsManager::RewardedVideo_ID},
        {&AdsTestPanel::ShowRV, "ShowRewardedVideo " + AdsManager::RewardedVideo_ID},
    };
    for (const auto& [handler, line] : handlers) {
        size_t before = f.sim().Calls().size();
        (panel->*handler)();
        // Equality with a one-line list also fails a handler that makes a further call besides its
        // own.
        EXPECT_EQ(f.CallsAfter(before), std::vector<std::string>{line});
    }
}

TEST(AdsManager, WithoutAnEngineEveryOperationDoesNothing) {
    TestEngine t;
    // The attachment is static state that an earlier test in the same process may have left, so it
    // is cleared first. The engine above exists only to provide a journal to look at.
    AdsManager::Detach();
    AdsManager::CreateBanner();
    AdsManager::Load_RewardedVideo();
    EXPECT_FALSE(AdsManager::IsLoaded_RewardedVideo());
    EXPECT_FALSE(AdsManager::EnsureInstance());
    EXPECT_TRUE(Sim(t).Calls().empty());
}
