/*
 * Drives a simulated ad network inside a test engine and checks the order of its notifications,
 * the presses it takes, the pixels it draws and the settings it reads. The network tests each
 * build a fixture that subscribes to the events first and only then initializes the network and
 * registers its units, so no notification can come before its listener. Answers arrive on later
 * frames, so the tests step the engine until a condition holds or a stretch of unscaled time has
 * passed, then compare the journal, the overlay's name and the click count. The settings test
 * needs no engine: it feeds files to the loader and reads the log.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "runtime/core/Assets.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using namespace qt::test;

namespace {

const std::string kUnit = "c4e8a1d7b2f9e3c6a0d5b8e1f4a7c2d9";
const std::string kInter = "7d2e9a4b6c1f3e8a0b5d7c9e2f4a6b81";

// A started network with one unit of each kind, every notification written to a journal.
struct NetFixture {
    TestEngine t;
    std::vector<std::string> heard;
    explicit NetFixture(const std::string& mode = "fill") : t(AdsConfig(mode)) {
        t->RegisterScene("Blank", [](Scene&) {});
        t->LoadSceneNow("Blank");
        // The listeners below capture `this`, so a fixture has to stay where it was built: a copy
        // or a move would leave them writing to the old journal.
        AdNetworkEvents& e = net().events();
        e.rewardedLoaded.AddListener([this](const std::string& u) { heard.push_back("loaded " + u); });
        e.rewardedFailed.AddListener(
            [this](const std::string& u, const std::string& err) { heard.push_back("failed " + u + " " + err); });
        e.rewardedFailedToPlay.AddListener(
            [this](const std::string&, const std::string& err) { heard.push_back("failed to play: " + err); });
        e.rewardedShown.AddListener([this](const std::string&) { heard.emplace_back("shown"); });
        e.rewardEarned.AddListener([this](const std::string&, const std::string& label, float n) {
            // The amount is cut to a whole number, so 1.0 is written as "reward stones 1".
            heard.push_back("reward " + label + " " + std::to_string(int(n)));
        });
        e.rewardedClosed.AddListener([this](const std::string&) { heard.emplace_back("closed"); });
        e.interstitialLoaded.AddListener([this](const std::string&) { heard.emplace_back("interstitial loaded"); });
        e.interstitialDismissed.AddListener([this](const std::string&) { heard.emplace_back("dismissed"); });
        net().Initialize({"banner", {}, false, 20});
        net().RegisterBanners({"banner"});
        net().RegisterInterstitials({kInter, ""});
        net().RegisterRewardedVideos({kUnit});
        net().settings().interstitialStartSeconds = 0;  // the cap has a test of its own
    }
    SimulatedAdNetwork& net() { return Sim(t); }
    // Steps whole frames until the deadline, so up to a frame more than `seconds` can pass.
    // Unscaled time goes on at time scale 0, which lets the loop end in a paused game too. The
    // 1e-9 keeps rounding in the summed clock from costing an extra frame.
    void Unscaled(double seconds) {
        double end = t->time().unscaledTime + seconds;
        while (t->time().unscaledTime < end - 1e-9) t->Frame();
    }
    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void LoadVideo() {
        net().RequestRewardedVideo(kUnit, {});
        ASSERT_TRUE(RunUntil(t, [&] { return net().HasRewardedVideo(kUnit); }));
    }
};

}  // namespace

TEST(SimulatedAdNetwork, AnswersRewardedRequestsAfterTheStartByMode) {
    struct Case {
        std::string mode;
        // Both lists are the whole journal at their moment, so `afterShow` repeats `afterLoad` and
        // adds what the show brought.
        std::vector<std::string> afterLoad;
        std::vector<std::string> afterShow;
    };
    const std::vector<Case> cases = {
        {"fill", {"loaded " + kUnit}, {"loaded " + kUnit, "shown"}},
        {"nofill",
         {"failed " + kUnit + " no fill"},
         {"failed " + kUnit + " no fill", "failed to play: no video ready"}},
        {"fail", {"loaded " + kUnit}, {"loaded " + kUnit, "failed to play: the video could not be played"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        NetFixture f(c.mode);
        f.net().RequestRewardedVideo(kUnit, {});  // before the SDK is up: answered once it is
        f.Unscaled(0.4);
        EXPECT_FALSE(f.net().Initialized());
        EXPECT_TRUE(f.heard.empty());
        // The request waited for the start, so these 1.6 s in all have to cover the start and the
        // load after it.
        f.Unscaled(1.2);
        EXPECT_TRUE(f.net().Initialized());
        EXPECT_EQ(f.heard, c.afterLoad);
        f.net().ShowRewardedVideo(kUnit, "");
        f.t.Frames(2);
        EXPECT_EQ(f.heard, c.afterShow);
        // No mode leaves a video behind: "fill" is playing it, "nofill" never had one, and "fail"
        // gives it up with the failed play.
        EXPECT_FALSE(f.net().HasRewardedVideo(kUnit));
        EXPECT_EQ(f.net().Overlay(), c.mode == "fill" ? "rewarded" : "");
    }
}

TEST(SimulatedAdNetwork, ScriptedOutcomesOverrideTheModeOneAnswerAtATime) {
    NetFixture f("fill");
    // One answer in each list: the first load is refused and the first play fails, although the
    // mode alone would let both succeed.
    f.net().script().rewardedFills = {false};
    f.net().script().rewardedPlays = {false};
    f.net().RequestRewardedVideo(kUnit, {});
    ASSERT_TRUE(RunUntil(f.t, [&] { return !f.heard.empty(); }));
    EXPECT_EQ(f.heard.back(), "failed " + kUnit + " no fill");
    f.LoadVideo();  // the script is used up: the mode decides again
    // The play answer is still unspent here, since the two loads took nothing from
    // `rewardedPlays`.
    f.net().ShowRewardedVideo(kUnit, "");
    f.t.Frames(1);
    EXPECT_EQ(f.heard.back(), "failed to play: the video could not be played");
}

// The video plays in unscaled time, so a paused game (time scale 0) still gets to the end.
TEST(SimulatedAdNetwork, RewardsOnlyAVideoWatchedToTheEndEvenWhileTheGameIsPaused) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "closed early" : "watched");
        NetFixture f;
        f.LoadVideo();
        f.t->time().timeScale = 0;
        const double paused = f.t->time().time;
        f.net().ShowRewardedVideo(kUnit, "");
        // Emptied after the show, yet "shown" is still expected below: that notification comes
        // with a later frame, not from inside ShowRewardedVideo.
        f.heard.clear();
        f.t.Frames(1);
        EXPECT_FALSE(f.net().WindowCenterOf("AdClose"));  // the close button comes after a moment
        // 1.5 s is past the wait for the close button but short of the video's end; 5.0 s, on top
        // of the frame already run, reaches the end.
        f.Unscaled(early ? 1.5 : 5.0);
        ASSERT_TRUE(PressAd(f.t, "AdClose"));
        f.t.Frames(1);
        std::vector<std::string> expected = early ? std::vector<std::string>{"shown", "closed"}
                                                  : std::vector<std::string>{"shown", "reward stones 1", "closed"};
        EXPECT_EQ(f.heard, expected);
        EXPECT_EQ(f.net().Overlay(), "");
        // An exact comparison holds because a time scale of 0 adds nothing to the game's clock.
        EXPECT_EQ(f.t->time().time, paused);
    }
}

// While a full-screen ad is up, a press on the button beneath it never reaches it.
TEST(SimulatedAdNetwork, FullScreenAdsTakeEveryPressUntilClosed) {
    NetFixture f;
    int clicks = 0;
    Canvas* canvas = f.t.scene().CreateObject("Canvas")->AddComponent<Canvas>();
    GameObject* b = f.t.scene().CreateObject("Under", &canvas->gameObject());
    auto* rect = b->AddComponent<RectTransform>();
    rect->sizeDelta = {2000, 2000};
    b->AddComponent<UIImage>();
    b->AddComponent<Button>()->onClick = [&] { ++clicks; };
    f.t.Frames(1);
    glm::vec2 centre = *f.t->ui().WindowCenterOf(f.t.scene(), "Under");
    // Shows that the button works with no ad up, so clicks missing later are the ad's doing.
    Tap(f.t, centre);
    ASSERT_EQ(clicks, 1);

    f.net().RequestInterstitial(kInter, {});
    ASSERT_TRUE(RunUntil(f.t, [&] { return !f.heard.empty(); }));
    f.net().ShowInterstitial(kInter);
    Tap(f.t, centre);
    f.Unscaled(1.0);
    ASSERT_TRUE(f.net().WindowCenterOf("AdClose"));
    Tap(f.t, centre);  // anywhere but the close button
    EXPECT_EQ(f.net().Overlay(), "interstitial");
    ASSERT_TRUE(PressAd(f.t, "AdClose"));
    f.t.Frames(1);
    EXPECT_EQ(f.heard.back(), "dismissed");
    // Still the one click from before the ad: the tap right after the show, the tap beside the
    // close button and the press on it were all kept from the button.
    EXPECT_EQ(clicks, 1);
    Tap(f.t, centre);
    EXPECT_EQ(clicks, 2);
}

TEST(SimulatedAdNetwork, RequestsForUnknownUnitsAreLoggedAndGoNowhere) {
    NetFixture f;
    f.net().RequestRewardedVideo("0123", {});
    f.net().ShowInterstitial("0123");
    // Long enough for the start and a load, so a late answer to the unknown unit would be in the
    // journal by now.
    f.t.Seconds(2);
    // One line for the request and one for the show.
    EXPECT_EQ(f.t->log().Count("ads: ad unit 0123 not found"), 2u);
    EXPECT_TRUE(f.heard.empty());
}

TEST(SimulatedAdNetwork, DrawsTheBannerStripTopLeftAndTheCardOverEverything) {
    NetFixture f;
    f.net().CreateBanner("banner", BannerPosition::TopLeft);
    ASSERT_TRUE(RunUntil(f.t, [&] { return f.net().BannerVisible("banner"); }));
    f.t.Frames(1);
    PixelProbe banner(*f.t.engine, f.t.dir / "banner.png");
    // A probe without an image answers {-1, -1, -1}, which would satisfy the EXPECT_NE checks
    // below, so the image is required first.
    ASSERT_TRUE(banner.ok());
    const Rgb strip{41, 77, 140};
    // The three points bound the strip: it covers the corner, but ends before x = 400 and before y
    // = 80.
    EXPECT_EQ(banner.At(4, 4), strip);
    EXPECT_NE(banner.At(400, 4), strip);
    EXPECT_NE(banner.At(4, 80), strip);
    f.net().ShowBanner("banner", false);
    f.t.Frames(1);
    EXPECT_NE(PixelProbe(*f.t.engine, f.t.dir / "hidden.png").At(4, 4), strip);

    f.LoadVideo();
    f.net().ShowRewardedVideo(kUnit, "");
    f.t.Frames(1);
    PixelProbe card(*f.t.engine, f.t.dir / "card.png");
    // A point far below the strip: the card's background reaches well beyond where a banner is
    // drawn.
    EXPECT_EQ(card.At(20, 700), (Rgb{23, 26, 41}));
}

TEST(SimulatedAdNetwork, ModesAndSettingsFromOutside) {
    EXPECT_EQ(SimulatedAdNetwork::ParseMode("nofill"), SimulatedAdNetwork::Mode::NoFill);
    // Mode names are case-sensitive, and an unknown one gives no mode instead of a default.
    EXPECT_EQ(SimulatedAdNetwork::ParseMode("Fill"), std::nullopt);
    TempDir dir;
    Log log;
    log.SetEcho(false);
    // The object is never closed, so this is not valid JSON.
    WriteFile(dir / "ads.json", "{ \"network\": \"x\", ");
    SimulatedAdNetwork::Settings s = SimulatedAdNetwork::LoadSettings(dir / "ads.json", log);
    EXPECT_EQ(s.rewardedSeconds, SimulatedAdNetwork::Settings{}.rewardedSeconds);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("using built-in timings"), std::string::npos);
    s = SimulatedAdNetwork::LoadSettings("config/ads.json", log);
    // Still only the entry from the broken file: a good one logs nothing.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(s.name, "pebblenet");
    // A value out of range keeps every timing built in and names itself.
    const std::pair<const char*, const char*> wrong[] = {
        {"\"loadSeconds\": 1.0", "\"loadSeconds\": -1"},
        {"\"rewardedSeconds\": 5.0", "\"rewardedSeconds\": 1e9"},
        {"\"gdprApplies\": true", "\"gdprApplies\": \"yes\""},
    };
    const std::string shipped = ReadFile(Assets::PathOf("config/ads.json"));
    for (const auto& [from, to] : wrong) {
        SCOPED_TRACE(to);
        std::string text = shipped;
        // The rows quote the shipped file literally. If its text changes, this stops the test
        // before `replace` is given npos, which would throw.
        ASSERT_NE(text.find(from), std::string::npos);
        WriteFile(dir / "ads.json", text.replace(text.find(from), std::string(from).size(), to));
        log.Clear();
        s = SimulatedAdNetwork::LoadSettings(dir / "ads.json", log);
        EXPECT_EQ(s.loadSeconds, SimulatedAdNetwork::Settings{}.loadSeconds);
        EXPECT_EQ(s.rewardedSeconds, SimulatedAdNetwork::Settings{}.rewardedSeconds);
        ASSERT_EQ(log.Entries().size(), 1u);
        // Cuts the name out from between the first two quotes. For "loadSeconds": -1 the closing
        // quote is at index 12, so 11 characters are taken from index 1, giving loadSeconds.
        const std::string field = std::string(to).substr(1, std::string(to).find('"', 1) - 1);
        EXPECT_NE(log.Entries()[0].text.find("simulation." + field + " is "), std::string::npos)
            << log.Entries()[0].text;
    }
}

// Real networks pace interstitials: none in the first minute of a session, then one per
// interval at most. A capped show keeps the loaded ad for a later one.
TEST(SimulatedAdNetwork, CapsInterstitialsToOnePerIntervalAfterTheStart) {
    NetFixture f;
    f.net().settings().interstitialStartSeconds = 60;
    f.net().settings().interstitialIntervalSeconds = 30;
    // Tries one show and tells whether the ad came up. An ad that did is closed again, so the next
    // try starts without an overlay; a capped one stays loaded, and the next try finds it there.
    auto showOnce = [&] {
        f.net().RequestInterstitial(kInter, {});
        RunUntil(f.t, [&] { return f.net().HasInterstitial(kInter); });
        f.net().ShowInterstitial(kInter);
        f.t.Frames(1);
        bool shown = f.net().Overlay() == "interstitial";
        if (shown) {
            f.Unscaled(1.0);
            PressAd(f.t, "AdClose");
            f.t.Frames(1);
        }
        return shown;
    };
    struct Step {
        // Counted from the end of the previous try, not from the start of the session. The tries
        // take time themselves: the first includes the start and the load, which is how a wait of
        // 57 s ends up near 59 s.
        double waitBefore;
        bool shows;
    };
    // From the start: capped at once and at 59 s, shown past 60 s, capped 10 s later, shown
    // once 30 s have passed since the last one.
    for (Step s : {Step{0, false}, Step{57, false}, Step{2, true}, Step{10, false}, Step{19, true}, Step{0, false}}) {
        // The second show needs 30 s since the first: the waits of 10 and 19 s make 29, and the
        // second spent before closing the first ad brings it past 30.
        f.Unscaled(s.waitBefore);
        SCOPED_TRACE(testing::Message() << "at " << f.t->time().unscaledTime << " s");
        EXPECT_EQ(showOnce(), s.shows);
    }
    EXPECT_GE(f.t->log().Count("ads: interstitial " + kInter + " capped"), 3u);
    EXPECT_TRUE(f.net().HasInterstitial(kInter));  // the capped one is still there
}

// The reward comes as the video ends, with its card still up; closing it only closes it.
TEST(SimulatedAdNetwork, ARewardedVideoPaysAtItsEndNotAtItsClose) {
    NetFixture f;
    f.LoadVideo();
    f.net().ShowRewardedVideo(kUnit, "");
    // Looks half a second to either side of the end: a video of 5 s is checked after 4.5 s and
    // again after 5.5 s.
    f.Unscaled(f.net().settings().rewardedSeconds - 0.5);
    EXPECT_EQ(std::count(f.heard.begin(), f.heard.end(), "reward stones 1"), 0);
    f.Unscaled(1.0);
    EXPECT_EQ(f.net().Overlay(), "rewarded");
    EXPECT_EQ(std::count(f.heard.begin(), f.heard.end(), "reward stones 1"), 1);
    ASSERT_TRUE(PressAd(f.t, "AdClose"));
    f.t.Frames(2);
    // Counting the entries, instead of reading the last one, would also catch a reward paid a
    // second time on closing.
    EXPECT_EQ(std::count(f.heard.begin(), f.heard.end(), "reward stones 1"), 1);
    EXPECT_EQ(f.heard.back(), "closed");
}
