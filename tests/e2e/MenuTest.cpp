// The front end driven as a player does: the real menu scene, headless, pressed through the
// pointer path, checked on what the screen shows and what the store holds.
#include <filesystem>
#include <functional>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "frontend/CarSelectionScript.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LicencesScript.h"
#include "frontend/LoadingScript.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "tests/TestSupport.h"

namespace {

using qt::test::TestEngine;
using Store = std::vector<std::pair<std::string, std::string>>;

// Fixture for a running main menu: the constructor fills the store, loads the scene and leaves it
// two frames old. The other methods look objects up by name in whichever scene is current, so they
// keep working once a test has moved on to GamePlay. The frame hook captures this object's
// address, so a Menu must stay where it was built.
struct Menu {
    TestEngine t;
    std::function<void()> inject;  // input for the next frame, given after the frame's own events

    // seed: keys written before the menu loads, as an earlier session would have left them.
    explicit Menu(const Store& seed = {}, qt::EngineConfig config = {}) : t(std::move(config)) {
        // Seeds pass through std::stoi, so they must be whole numbers: a text value such as
        // "wheel" would throw. They go in before the scene loads, because the menu reads the store
        // as it starts.
        for (const auto& [key, value] : seed) t->store().SetInt(key, std::stoi(value));
        // The slot is emptied before the stored call runs, so an input reaches the engine once and
        // the frames after it get none.
        t->AddFrameHook([this] {
            if (inject) std::exchange(inject, nullptr)();
        });
        // These are statics and outlive an engine. The toggle test, for one, ends with Vibration
        // at 0, which would leak into the next Menu if it were not put back before the scene
        // loads.
        GameConstants::isSound = true;
        SoundManagerScript::Vibration = 1;
        RegisterGameScenes(*t.engine);
        t->LoadSceneNow("MainMenu");
        t.Frames(2);
    }
    // A press and release at the object's centre, through the same route as a finger.
    void Tap(const std::string& name) {
        // The point is looked up once, so the release lands where the press did even if the object
        // starts to move in between. If the object has no place on screen, the ASSERT leaves only
        // this function and the test carries on without the press.
        std::optional<glm::vec2> at = t->ui().WindowCenterOf(t.scene(), name);
        ASSERT_TRUE(at) << name << " is not on screen";
        qt::Input& input = t->input();
        // Press and release each take a frame of their own, so one Tap moves the game on by two
        // frames; tests that time something closely have to count them.
        Next([&] { input.InjectPointerDown(*at); });
        Next([&] { input.InjectPointerUp(*at); });
    }
    void Key(qt::Key key) {
        Next([&] { t->input().InjectKey(key, true); });
        Next([&] { t->input().InjectKey(key, false); });
    }
    // Runs the frame that consumes the input before returning. That is why callers may pass
    // lambdas that capture their locals by reference.
    void Next(std::function<void()> input) {
        inject = std::move(input);
        t.Frames(1);
    }
    // The second argument of Find takes in inactive objects. Shown needs that: a closed dialog has
    // to be found before it can be reported as hidden.
    qt::GameObject& Object(const std::string& name) {
        qt::GameObject* o = t.scene().Find(name, true);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Tells whether the object and its parents are active, not whether it is in view. A level tile
    // on another page needs the raycastTarget check instead.
    bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
    template <class T>
    T& Get() {
        // Inactive objects are searched too, so a script can be reached while its panel is closed.
        return *t.scene().FindObjectOfType<T>(true);
    }
    // The sale test counts on reading 0 here for a car that was not bought.
    int Int(const char* key) { return t->store().GetInt(key); }
    std::string Text(const std::string& name) { return Object(name).GetComponent<qt::UIText>()->text; }
    qt::Color Tint(const std::string& name) { return Object(name).GetComponent<qt::UIImage>()->color; }
};

// The seven defaults, and the first car owned: the garage's set-up runs with the menu scene.
const Store kFirstRun = {
    {"LastSelectedHammer", "1"}, {"ShowTutorial", "1"},     {"car0", "1"},          {"cash", "100"},
    {"initialvalue", "1"},       {"steeringmode", "wheel"}, {"unlockLevelNo", "1"}, {"xplevel", "500"}};

// Exact on all four channels, alpha included. This suits colours that are set whole, not ones
// caught halfway through a blend.
bool Same(qt::Color a, qt::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(MenuTest, SplashPlaysItsSoundAndOpensTheMenuAfterThreePointTwoSeconds) {
    // A bare engine, because Menu would load MainMenu directly and pass the splash by.
    TestEngine t;
    RegisterGameScenes(*t.engine);
    ASSERT_EQ(FirstSceneName(t->config()), "Splash");
    t->LoadSceneNow("Splash");
    t.Seconds(3.1);
    EXPECT_EQ(t.scene().name(), "Splash");
    EXPECT_EQ(t.scene().Find("SplashSceen")->GetComponent<qt::AudioSource>()->lastPlayed(), "splash");
    // Together with the 3.1 s above this makes 3.3 s, so the two checks close in on 3.2 s from
    // both sides. The extra frame leaves room for the scene change itself.
    t.Seconds(0.2);
    t.Frames(1);
    EXPECT_EQ(t.scene().name(), "MainMenu");
}

TEST(MenuTest, TheFirstRunWritesTheSevenDefaultsAndALaterRunWritesNothing) {
    qt::test::TempDir dir;
    {
        // Both runs use the same directory, so the second opens the store the first one left. The
        // inner braces end the first engine before that happens.
        Menu first({}, qt::test::HeadlessConfig(dir.path()));
        first.Tap("PlayButton");  // opening the level selection reads and writes nothing more
        // The comparison is between vectors, so kFirstRun has to stay in key order to match
        // AllSorted.
        EXPECT_EQ(first.t->store().AllSorted(), kFirstRun);
        // A value unlike the default of 100: if the later run wrote its defaults again, cash would
        // return to 100 and the last check would fail.
        first.t->store().SetInt("cash", 40);
    }
    Menu later({}, qt::test::HeadlessConfig(dir.path()));
    Store expected = kFirstRun;
    for (auto& [key, value] : expected)
        if (key == "cash") value = "40";
    EXPECT_EQ(later.t->store().AllSorted(), expected);
}

// A mode button turns the board to the page where its levels start, whichever page shows.
TEST(MenuTest, TheModeButtonsTurnTheBoardToTheirLevels) {
    // Pages count from 0 here and in the script, while the dots are named from 1, so page 1 lights
    // "PageDotOn 2".
    struct Case {
        int nextTaps;
        const char* mode;
        int page;
        const char* tileInView;
    };
    // The cases turn forward from page 0 to 1, back from page 2 to 0, and stay on page 1 when the
    // mode's levels are already showing.
    const Case cases[] = {{0, "HardClimbsButton", 1, "Level 21"},
                          {2, "EasyRoadsButton", 0, "Level 1"},
                          {1, "HardClimbsButton", 1, "Level 21"}};
    for (const Case& c : cases) {
        Menu m({{"initialvalue", "1"}, {"unlockLevelNo", "50"}, {"cash", "100"}});
        m.Tap("PlayButton");
        for (int k = 0; k < c.nextTaps; ++k) {
            m.Tap("NextPageButton");
            // Lets the slide finish, since a press on the arrow during a slide does not turn the
            // page.
            m.t.Seconds(0.5);
        }
        m.Tap(c.mode);
        m.t.Seconds(0.5);
        auto& levels = m.Get<LevelSelectionScript>();
        EXPECT_EQ(levels.ii, c.page) << c.mode << " after " << c.nextTaps;
        // A page is 1000 units wide and the strip moves left, so page 1 rests at -1000 and page 0
        // at 0.
        EXPECT_FLOAT_EQ(m.Object("LevelStrip").transform().LocalPosition().x, -1000.0f * c.page) << c.mode;
        EXPECT_TRUE(m.Object(c.tileInView).GetComponent<qt::UIImage>()->raycastTarget) << c.tileInView;
        EXPECT_TRUE(m.Shown(fmt::format("PageDotOn {}", c.page + 1)));
    }
}

TEST(MenuTest, LevelSelectionLocksPagesAndStart) {
    // A returning player: the ad network's consent question was answered on an earlier run.
    Menu m({{"initialvalue", "1"}, {"unlockLevelNo", "3"}, {"cash", "100"}, {"adsConsent", "2"}});
    m.Tap("PlayButton");
    ASSERT_TRUE(m.Shown("LevelSelectionPanel"));
    EXPECT_FALSE(m.Shown("MainMenuPanel"));
    auto& levels = m.Get<LevelSelectionScript>();
    // Tile n sits at index n - 1. With unlockLevelNo at 3, levels 1 to 3 show no lock and levels 4
    // to 50 do.
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(levels.locked_Images[size_t(n - 1)]->activeSelf(), n > 3) << n;

    m.Tap("Level 2");
    m.Tap("Level 4");  // locked: the dialog, and level 2 stays chosen
    EXPECT_TRUE(m.Shown("LockDialog"));
    m.Tap("LockOkButton");
    EXPECT_FALSE(m.Shown("LockDialog"));
    EXPECT_EQ(levels.currentLevelNumber, 2);
    EXPECT_EQ(m.Text("LevelCaption"), "LEVEL 2");

    EXPECT_TRUE(Same(m.Tint("PrevPageButton"), qt::Color::Grey()));
    m.Tap("NextPageButton");
    m.Tap("NextPageButton");  // still sliding: only the click and the tint
    // Two taps, one page: the second arrived during the slide and was not saved up for later.
    EXPECT_EQ(levels.ii, 1);
    EXPECT_TRUE(Same(m.Tint("PrevPageButton"), qt::Color::White()));
    m.t.Seconds(0.5);
    EXPECT_FLOAT_EQ(m.Object("LevelStrip").transform().LocalPosition().x, -1000);
    m.Tap("NextPageButton");
    m.t.Seconds(0.5);
    EXPECT_EQ(levels.ii, 2);
    EXPECT_FLOAT_EQ(m.Object("LevelStrip").transform().LocalPosition().x, -2000);
    // Page 2 is the last, so the next arrow greys out just as the previous arrow does on page 0.
    EXPECT_TRUE(Same(m.Tint("NextPageButton"), qt::Color::Grey()));
    EXPECT_TRUE(m.Object("Level 45").GetComponent<qt::UIImage>()->raycastTarget);
    EXPECT_FALSE(m.Object("Level 2").GetComponent<qt::UIImage>()->raycastTarget) << "an off-page tile takes presses";

    // SQLite's write-ahead log, which holds changes not yet moved into the main database file. It
    // must be non-empty before Start, or finding it empty afterwards would prove nothing.
    const std::string wal = m.t->store().FilePath() + "-wal";
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    m.Tap("StartButton");
    EXPECT_TRUE(m.Shown("LoadingImage"));
    EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "Start saves the progress";
    // The load takes 2 s: at 1.9 s the menu is still there, and 0.2 s later, with two frames for
    // the change, the game scene is up.
    m.t.Seconds(1.9);
    EXPECT_EQ(m.t.scene().name(), "MainMenu");
    m.t.Seconds(0.2);
    m.t.Frames(2);
    EXPECT_EQ(m.t.scene().name(), "GamePlay");
    // Level 2 is the last choice that counted; the press on locked level 4 did not replace it.
    EXPECT_EQ(GameConstants::levelNo, 2);
}

TEST(MenuTest, ModeButtonsOpenTheirBarAndComeBack) {
    Menu m;
    m.Tap("PlayButton");
    qt::GameObject& easy = m.Object("EasyRoadsButton");
    // Copied before the press, because the button itself travels to the opening position and has
    // to be compared with its old place after the close.
    const glm::vec2 home = easy.GetComponent<qt::RectTransform>()->WorldPosition();
    m.Tap("EasyRoadsButton");
    m.t.Seconds(1);
    EXPECT_FALSE(m.Shown("HardClimbsButton"));
    EXPECT_FALSE(m.Shown("NextPageButton"));
    EXPECT_NEAR(easy.GetComponent<qt::RectTransform>()->WorldPosition().x,
                m.Object("Pos_Level_Opening").GetComponent<qt::RectTransform>()->WorldPosition().x, 1);
    EXPECT_NEAR(m.Object("LevelBar").transform().LocalScale().x, 1, 1e-3);
    m.Tap("EasyRoadsButton");
    // The two half-second waits fall on either side of the 0.8 s delay: the arrows are still
    // hidden at 0.5 s and back by 1.0 s.
    m.t.Seconds(0.5);
    EXPECT_FALSE(m.Shown("NextPageButton")) << "the arrows come back 0.8 s after a close";
    m.t.Seconds(0.5);
    EXPECT_TRUE(m.Shown("NextPageButton"));
    EXPECT_TRUE(m.Shown("HardClimbsButton"));
    EXPECT_NEAR(easy.GetComponent<qt::RectTransform>()->WorldPosition().x, home.x, 1);
    EXPECT_NEAR(m.Object("LevelBar").transform().LocalScale().x, 0, 1e-3);
}

// Store keys count cars from 0 while the models and carNo count from 1: "car1" in the store is
// "Hammer 2" in the garage and carNo 2.
TEST(MenuTest, BrowsingCarsWithoutEnoughCashChangesNothing) {
    Menu m;
    m.Tap("GarageButton");
    ASSERT_TRUE(m.Shown("CarSelectionPanel"));
    EXPECT_EQ(m.Int("car0"), 1);
    EXPECT_TRUE(m.Shown("Hammer 1"));
    EXPECT_TRUE(m.Shown("InUseBadge"));
    EXPECT_EQ(m.Text("CashText"), "100");
    m.Tap("CarNextButton");
    EXPECT_FALSE(m.Shown("InUseBadge")) << "the car on show is not the one in use";
    EXPECT_FALSE(m.Shown("Hammer 1"));
    EXPECT_TRUE(m.Shown("Hammer 2"));
    EXPECT_TRUE(m.Shown("CarBuyButton"));
    EXPECT_FALSE(m.Shown("CarPlayButton"));
    EXPECT_EQ(m.Text("Price"), "2500");
    EXPECT_EQ(m.Text("POWERValue"), "75");
    EXPECT_EQ(m.Text("DAMAGEValue"), "35%");
    EXPECT_EQ(GameConstants::carNo, 1) << "a car not owned is not chosen";

    // Taken after the browsing, so the comparison covers the refused purchase and its dialog; the
    // unchanged carNo above covers the browsing.
    const Store before = m.t->store().AllSorted();
    m.Tap("CarBuyButton");
    EXPECT_TRUE(m.Shown("NotEnoughCashDialog"));
    EXPECT_FALSE(m.Shown("BuyCarDialog"));
    m.Tap("NoCashBackButton");
    EXPECT_FALSE(m.Shown("NotEnoughCashDialog"));
    EXPECT_EQ(m.t->store().AllSorted(), before);

    m.Tap("CarBackButton");
    EXPECT_TRUE(m.Shown("MainMenuPanel"));
    EXPECT_FALSE(m.Shown("CarShowcase"));
}

// The edge of a purchase, for the cheapest car and the dearest: one short of the price is
// refused and changes nothing; the price, or one more, buys it and leaves what is over.
TEST(MenuTest, ACarIsSoldOnlyForTheCashAtHand) {
    // car counts from 0, so it serves both as the number of presses on the next arrow and as the
    // number in the store key.
    struct Case {
        int car, price, cash;
        bool sold;
    };
    const Case cases[] = {{1, 2500, 2499, false},   {1, 2500, 2500, true},   {1, 2500, 2501, true},
                          {5, 35000, 34999, false}, {5, 35000, 35000, true}, {5, 35000, 35001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << ", cash " << c.cash);
        Menu m({{"initialvalue", "1"}, {"unlockLevelNo", "1"}, {"cash", std::to_string(c.cash)}});
        m.Tap("GarageButton");
        for (int i = 0; i < c.car; ++i) m.Tap("CarNextButton");
        // Shows that the presses reached the intended car before anything is bought; otherwise the
        // edge would be tested against the wrong price.
        ASSERT_EQ(m.Text("Price"), std::to_string(c.price));
        const Store before = m.t->store().AllSorted();
        m.Tap("CarBuyButton");
        EXPECT_EQ(m.Shown("BuyCarDialog"), c.sold);
        EXPECT_EQ(m.Shown("NotEnoughCashDialog"), !c.sold);
        m.Tap(c.sold ? "BuyYesButton" : "NoCashBackButton");
        // With 2501 in hand and a price of 2500, 1 is left; with 2499 the sale is refused and 2499
        // stays.
        const int left = c.sold ? c.cash - c.price : c.cash;
        EXPECT_EQ(m.Int("cash"), left);
        EXPECT_EQ(m.Text("CashText"), std::to_string(left));
        EXPECT_EQ(m.Int(("car" + std::to_string(c.car)).c_str()), c.sold ? 1 : 0);
        // Only a refusal must leave the store untouched, since a sale changes the cash and the
        // ownership key.
        if (!c.sold) {
            EXPECT_EQ(m.t->store().AllSorted(), before);
        }
    }
}

TEST(MenuTest, ABoughtCarCostsExactlyItsPriceAndDrivesInTheGame) {
    Menu m({{"initialvalue", "1"}, {"unlockLevelNo", "1"}, {"cash", "2500"}});
    m.Tap("GarageButton");
    m.Tap("CarNextButton");
    m.Tap("CarBuyButton");
    ASSERT_TRUE(m.Shown("BuyCarDialog"));
    m.Tap("BuyYesButton");
    EXPECT_FALSE(m.Shown("BuyCarDialog"));
    EXPECT_EQ(m.Int("cash"), 0);
    EXPECT_EQ(m.Int("car1"), 1);
    EXPECT_EQ(m.Text("CashText"), "0");
    EXPECT_TRUE(m.Shown("CarPlayButton"));
    EXPECT_EQ(GameConstants::carNo, 2);
    EXPECT_TRUE(m.Shown("InUseBadge"));

    m.Tap("CarPlayButton");
    EXPECT_TRUE(m.Shown("MainMenuPanel"));
    EXPECT_FALSE(m.Shown("CarShowcase")) << "the showcase goes with its panel";
    m.Tap("PlayButton");
    m.Tap("StartButton");
    // The cap of 400 frames makes a load that never ends fail at the ASSERT below instead of
    // hanging the run.
    for (int i = 0; i < 400 && m.t.scene().name() != "GamePlay"; ++i) m.t.Frames(1);
    m.t.Frames(2);
    ASSERT_EQ(m.t.scene().name(), "GamePlay");
    EXPECT_TRUE(m.Shown("Car 2"));
    EXPECT_FALSE(m.Shown("Car 1"));
}

// The car a player bought stays theirs to drive: through the pause dialog's way to the menu
// (which forgets the game state's car), and in the next run of the game. A stored choice of a
// car they do not own is no choice.
TEST(MenuTest, TheChosenCarSurvivesTheMenuAndARestartOfTheGame) {
    qt::test::TempDir dir;
    qt::EngineConfig quiet = qt::test::HeadlessConfig(dir.path());
    quiet.ads = "nofill";  // no interstitial card in front of the pause dialog
    {
        Menu m({{"initialvalue", "1"}, {"unlockLevelNo", "5"}, {"cash", "2500"}, {"adsConsent", "2"}}, quiet);
        m.Tap("GarageButton");
        m.Tap("CarNextButton");
        m.Tap("CarBuyButton");
        m.Tap("BuyYesButton");
        EXPECT_EQ(m.Int("selectedCar"), 2) << "written with the purchase";
        m.Tap("CarPlayButton");
        m.Tap("PlayButton");
        m.Tap("Level 3");
        m.Tap("StartButton");
        for (int i = 0; i < 400 && m.t.scene().name() != "GamePlay"; ++i) m.t.Frames(1);
        m.t.Frames(2);
        ASSERT_EQ(m.t.scene().name(), "GamePlay");
        EXPECT_TRUE(m.t->log().Contains("Car NO :2"));
        m.t.Frames(30);
        m.Tap("PauseButton");
        // From here the static and the store disagree: carNo falls back to 1 while selectedCar
        // stays 2, and the loaded menu has to restore the one from the other.
        m.Tap("PauseMainMenuButton");
        EXPECT_EQ(GameConstants::carNo, 1) << "the pause dialog's way out forgets the car";
        for (int i = 0; i < 400 && m.t.scene().name() != "MainMenu"; ++i) m.t.Frames(1);
        m.t.Frames(2);
        EXPECT_EQ(GameConstants::carNo, 2) << "the menu takes the stored choice";
        m.Tap("GarageButton");
        EXPECT_TRUE(m.Shown("Hammer 2")) << "the garage opens on the chosen car";
        EXPECT_FALSE(m.Shown("Hammer 1"));
        EXPECT_TRUE(m.Shown("InUseBadge"));
        EXPECT_TRUE(m.Shown("CarPlayButton"));
        EXPECT_TRUE(Same(m.Tint("CarPrevButton"), qt::Color::White()));
        m.Tap("CarPrevButton");  // the first car, owned: chosen by showing it
        EXPECT_EQ(m.Int("selectedCar"), 1);
        m.Tap("CarNextButton");
        EXPECT_EQ(m.Int("selectedCar"), 2);
        m.Tap("CarBackButton");
    }
    GameConstants::carNo = 1;  // a new process
    // No seeds this time, so the car can only come from what the first run stored in the shared
    // directory.
    Menu again({}, quiet);
    EXPECT_EQ(GameConstants::carNo, 2);
    again.Tap("PlayButton");
    again.Tap("StartButton");
    for (int i = 0; i < 400 && again.t.scene().name() != "GamePlay"; ++i) again.t.Frames(1);
    again.t.Frames(2);
    EXPECT_TRUE(again.Shown("Car 2"));
    EXPECT_FALSE(again.Shown("Car 1"));
    EXPECT_TRUE(again.t->log().Contains("Car NO :2"));

    // Choice 3 needs the key "car2", which is absent. Choice 9 has its key "car8" set and is
    // refused all the same, so the ownership key alone is not enough. The selectedCar pair must
    // stay second in each seed, as the failure message reads seed[1].
    for (const Store& seed : {Store{{"initialvalue", "1"}, {"selectedCar", "3"}},  // car2 not owned
                              Store{{"initialvalue", "1"}, {"selectedCar", "9"}, {"car8", "1"}}}) {
        Menu m(seed);
        EXPECT_EQ(GameConstants::carNo, 1) << seed[1].second;
        EXPECT_EQ(m.Int("selectedCar"), 1) << "set right once, with a line in the log";
        m.Tap("GarageButton");
        EXPECT_TRUE(m.Shown("Hammer 1"));
        EXPECT_TRUE(m.Shown("InUseBadge"));
    }
}

// The stars kept in the store on the board (each unlocked tile's, and the total) and, with the
// cash, on the main menu. A value outside 0 to 3 is brought into range.
TEST(MenuTest, TheBoardAndTheMenuShowTheStarsEarned) {
    Menu m({{"initialvalue", "1"},
            {"unlockLevelNo", "4"},
            {"cash", "137600"},
            {"stars1", "3"},
            {"stars2", "1"},
            {"stars3", "7"}});
    // The 7 is corrected in the store itself, not just on screen. The total then becomes 3 + 1 + 3
    // = 7, out of 50 levels with 3 stars each, 150.
    EXPECT_EQ(m.Int("stars3"), 3);
    EXPECT_EQ(m.Text("MenuCashPlateText"), "137600");
    EXPECT_EQ(m.Text("MenuStarsPlateText"), "7/150");
    m.Tap("PlayButton");
    EXPECT_EQ(m.Text("StarsPlateText"), "7/150");
    const LevelSelectionScript& board = m.Get<LevelSelectionScript>();
    const auto& stars = board.levelStars;
    ASSERT_EQ(stars.size(), 150u);
    const int earned[] = {3, 1, 3, 0};
    // Runs one level past the unlocked ones to see that level 5 hides its stars. The array earned
    // has only four entries, so it may be read only while level is at most 4.
    for (int level = 1; level <= 5; ++level)
        for (int i = 0; i < 3; ++i) {
            // Stars lie in one flat list, three to a level: level 3, star 1 is at (3 - 1) * 3 + 1
            // = 7.
            const qt::UIImage& star = *stars[size_t((level - 1) * 3 + i)];
            EXPECT_EQ(star.gameObject().activeInHierarchy(), level <= 4) << "level " << level;
            if (level <= 4) {
                // Stars fill from the first one on. Level 2 has earned 1, so star 0 has the earned
                // colour and stars 1 and 2 do not.
                EXPECT_EQ(Same(star.color, board.earnedStar), i < earned[level - 1])
                    << "level " << level << " star " << i;
            }
        }
}

TEST(MenuTest, TheSoundAndVibrationTogglesActAsPairs) {
    Menu m;
    m.Tap("SettingsButton");
    ASSERT_TRUE(m.Shown("SettingsPanel"));
    auto toggle = [&](const char* name) { return m.Object(name).GetComponent<qt::Toggle>(); };
    EXPECT_TRUE(toggle("SoundOnToggle")->isOn());
    // The chosen half of a pair cannot be pressed, so a choice can only be changed through the
    // other half and one of the two stays on.
    EXPECT_FALSE(toggle("SoundOnToggle")->interactable);
    m.Tap("SoundOffToggle");
    EXPECT_FALSE(GameConstants::isSound);
    EXPECT_EQ(m.t->audio().ListenerVolume(), 0);
    EXPECT_FALSE(toggle("SoundOnToggle")->isOn());
    EXPECT_FALSE(toggle("SoundOffToggle")->interactable);
    m.Tap("SoundOffToggle");  // already chosen: cannot be pressed
    EXPECT_TRUE(toggle("SoundOffToggle")->isOn());
    m.Tap("SoundOnToggle");
    EXPECT_TRUE(GameConstants::isSound);
    EXPECT_EQ(m.t->audio().ListenerVolume(), 1);
    m.Tap("VibrationOffToggle");
    EXPECT_EQ(SoundManagerScript::Vibration, 0);
    EXPECT_TRUE(toggle("VibrationOnToggle")->interactable);
    m.Tap("SettingsOkButton");
    EXPECT_FALSE(m.Shown("SettingsPanel"));
    EXPECT_TRUE(m.t->log().Contains("*** Setting Button ***"));
}

TEST(MenuTest, WithSoundOffTheMenuStartsSilentAndShowsOffChosen) {
    // Built without Menu, whose constructor would turn isSound back on before the scene loads.
    TestEngine t;
    GameConstants::isSound = false;
    RegisterGameScenes(*t.engine);
    t->LoadSceneNow("MainMenu");
    t.Frames(2);
    EXPECT_FALSE(t.scene().Find("Audio Source22")->GetComponent<qt::AudioSource>()->enabled());
    EXPECT_FALSE(t.scene().FindWithTag("soundmanager")->GetComponent<qt::AudioSource>()->enabled());
    qt::Toggle* off = t.scene().Find("SoundOffToggle", true)->GetComponent<qt::Toggle>();
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(off->interactable);
}

TEST(MenuTest, TheBackKeyOpensTheExitDialogFromAnyPanelAndYesQuits) {
    Menu m;
    EXPECT_TRUE(m.t.scene().Find("Audio Source22")->GetComponent<qt::AudioSource>()->isPlaying());
    m.Tap("PlayButton");
    m.Key(qt::Key::Escape);
    EXPECT_TRUE(m.Shown("ExitDialog"));
    m.Key(qt::Key::Escape);  // again: it stays open
    EXPECT_TRUE(m.Shown("ExitDialog"));
    m.Tap("ExitNoButton");
    EXPECT_FALSE(m.Shown("ExitDialog"));
    EXPECT_FALSE(m.t->QuitRequested());
    m.Key(qt::Key::Escape);
    m.Tap("ExitYesButton");
    // Quitting is only a request noted by the engine, which is why the test can still question it
    // and its log afterwards.
    EXPECT_TRUE(m.t->QuitRequested());
    EXPECT_TRUE(m.t->log().Contains("*** Application Quit ***"));
}

// The notices the game ships with, read as a player reads them: from the settings, scrolled
// by the arrows, a drag and the wheel, and left with the back key.
TEST(MenuTest, TheSettingsShowTheLicencesAndTheyScrollToTheFontsNotice) {
    Menu m({{"initialvalue", "1"}, {"cash", "100"}, {"adsConsent", "2"}});
    m.Tap("SettingsButton");
    m.Tap("LicencesButton");
    ASSERT_TRUE(m.Shown("LicencesPanel"));
    auto& licences = m.Get<LicencesScript>();
    const int rows = static_cast<int>(licences.rows.size());
    EXPECT_EQ(m.Text("LicenceLine0"), "QUARRYTREK: LICENCES AND NOTICES");
    EXPECT_GT(licences.LineCount(), 500) << "every licence in full";
    // The position is the last visible line as a share of the whole, in whole percent rounded
    // down: 20 rows of 600 lines would read 3%.
    EXPECT_EQ(m.Text("LicencesPosition"), fmt::format("{}%", 100 * rows / licences.LineCount()));

    // Searches only the rows now on screen, one at a time, so the text looked for has to fit
    // within a single row.
    auto onShow = [&](const std::string& text) {
        for (int i = 0; i < rows; ++i)
            if (m.Text(fmt::format("LicenceLine{}", i)).find(text) != std::string::npos) return true;
        return false;
    };
    const std::string fontNotice = "Copyright (c) 2003 by Bitstream, Inc.";  // DejaVu's, from Bitstream Vera
    for (int page = 0; page < 10 && !onShow(fontNotice); ++page) m.Tap("LicencesDownButton");
    EXPECT_TRUE(onShow(fontNotice)) << "the DejaVu font's notice";

    const int paged = licences.Top();
    const glm::vec2 at = *m.t->ui().WindowCenterOf(m.t.scene(), "LicencesText");
    qt::Input& input = m.t->input();
    m.Next([&] { input.InjectPointerDown(at); });
    // Window y grows downwards, so taking away five row heights moves the finger up and brings
    // later lines into view. The release uses the same point and adds no further travel.
    m.Next([&] { input.InjectPointerMove(at - glm::vec2(0, 5 * licences.rowHeight)); });  // five rows up the screen
    m.Next([&] { input.InjectPointerUp(at - glm::vec2(0, 5 * licences.rowHeight)); });
    EXPECT_EQ(licences.Top(), paged + 5) << "the text follows the finger";
    m.Next([&] { input.InjectScroll(1); });  // one notch away from the reader
    EXPECT_EQ(licences.Top(), paged + 5 - LicencesScript::wheelLines);

    // Far more presses than the text should need, so the surplus ones check that paging stops at
    // the end. Top is the first visible line, so its highest value is LineCount minus rows: 580
    // for 600 lines and 20 rows.
    for (int page = 0; page < 60; ++page) m.Tap("LicencesDownButton");
    EXPECT_EQ(licences.Top(), licences.LineCount() - rows) << "the last page stops at the last line";
    EXPECT_EQ(m.Text(fmt::format("LicenceLine{}", rows - 1)), "is preserved.");
    EXPECT_EQ(m.Text("LicencesPosition"), "100%");

    // Here the back key closes just this panel, whereas from the level selection it opens the exit
    // dialog.
    m.Key(qt::Key::Escape);
    EXPECT_FALSE(m.Shown("LicencesPanel"));
    EXPECT_TRUE(m.Shown("SettingsPanel")) << "back to the settings it came from";
    EXPECT_FALSE(m.Shown("ExitDialog"));
}

// The spinner on the menu's loading screen, step by physics step.
TEST(MenuTest, TheLoadingSpinnerChasesItsRings) {
    for (float step : {1 / 60.0f, 1 / 50.0f}) {
        SCOPED_TRACE(step);
        Menu m;
        m.t->time().fixedDeltaTime = step;
        auto& spinner = m.Get<LoadingScript>();
        qt::UIImage& outer = *spinner.loading_OutterCircle_Image;
        qt::UIImage& inner = *spinner.loading_InnerCircle_Image;
        // The fill changes by 0.8 per second, so a step of 1/50 s moves it by 0.016.
        const float d = 0.8f * step;
        // Called directly, with no engine frame in between, so exactly one step happens between
        // setting the fills and checking them.
        auto stepOnce = [&] { spinner.FixedUpdate(); };

        // At the full end the outer ring stays clamped at 1 and turns round within the same step,
        // while the inner ring shrinks: 0.5 becomes 0.484 at 1/50 s.
        outer.SetFillAmount(1), outer.fillClockwise = true, inner.SetFillAmount(0.5f);
        stepOnce();
        EXPECT_FLOAT_EQ(outer.fillAmount(), 1);
        EXPECT_FALSE(outer.fillClockwise);
        EXPECT_FLOAT_EQ(inner.fillAmount(), 0.5f - d);

        // The mirror case at the empty end: the outer ring turns to growing and the inner ring
        // goes from 0.5 to 0.516 at 1/50 s. It also leaves the outer ring empty and clockwise,
        // where the sweep below begins.
        outer.SetFillAmount(0), outer.fillClockwise = false, inner.SetFillAmount(0.5f);
        stepOnce();
        EXPECT_FLOAT_EQ(outer.fillAmount(), 0);
        EXPECT_TRUE(outer.fillClockwise);
        EXPECT_FLOAT_EQ(inner.fillAmount(), 0.5f + d);

        int steps = 0;  // a sweep from empty ends at the first step that reaches the clamp: 1.25 s rounded up
        while (outer.fillClockwise && steps < 1000) stepOnce(), ++steps;
        // A full sweep takes 1 / 0.8 = 1.25 s. At 1/50 s that is 62.5 steps, so 63 steps or 1.26
        // s; at 1/60 s it is 75 steps, or 76 if rounding falls just short.
        EXPECT_GE(steps * step, 1.25f - 1e-4f);
        EXPECT_LE(steps * step, 1.25f + step + 1e-4f);  // float sums may need the step after

        spinner.StopLoading();
        // The sweep has just ended, so the ring is full and set to shrink. The last check depends
        // on this: a ring still growing would not be below the kept value after the restart.
        const float kept = outer.fillAmount();
        m.t.Frames(10);
        EXPECT_EQ(outer.fillAmount(), kept);
        EXPECT_FALSE(spinner.loadingBg->activeSelf());
        spinner.StartLoading();
        m.t.Frames(3);
        EXPECT_LT(outer.fillAmount(), kept) << "resumes shrinking from where it stopped";
    }
}

}  // namespace
