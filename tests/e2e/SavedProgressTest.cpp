// The player's progress through the real scenes, headless: what the first run writes whichever
// scene comes first, what a save that was left odd holds after the game has started on it, and
// what the player is told when the save cannot be kept.
#include <charconv>
#include <memory>

#include <gtest/gtest.h>

#include "gameplay/PropsManagerScript.h"
#include "runtime/save/Store.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/PersistentKeys.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

namespace {

using namespace qt;
using namespace qt::test;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const Pairs kFirstRun = {{"LastSelectedHammer", "1"}, {"ShowTutorial", "1"},  {"cash", "100"},   {"initialvalue", "1"},
                         {"steeringmode", "wheel"},   {"unlockLevelNo", "1"}, {"xplevel", "500"}};

Pairs With(Pairs pairs, const Pairs& changes) {
    for (const auto& [key, value] : changes) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair{key, std::string()});
        if (it != pairs.end() && it->first == key)
            it->second = value;
        else
            pairs.insert(it, {key, value});
    }
    return pairs;
}

// A value that is no int goes in as text, as the store reads a type it never writes.
void Seed(Store& store, const Pairs& seed) {
    for (const auto& [key, value] : seed) {
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error == std::errc() && end == value.data() + value.size())
            store.SetInt(key, number);
        else
            store.SetString(key, value);
    }
}

// What the first run and the levels keep; "car0" belongs to the garage's own set-up.
Pairs Progress(Store& store) {
    Pairs pairs = store.AllSorted();
    std::erase_if(pairs, [](const auto& pair) { return pair.first == "car0"; });
    return pairs;
}

std::vector<std::string> Warnings(Engine& engine) {
    std::vector<std::string> texts;
    for (const LogEntry& entry : engine.log().Entries())
        if (entry.level == LogLevel::Warning) texts.push_back(entry.text);
    return texts;
}

// A save as an earlier session left it, then the game started on it and the menu shown.
TEST(SavedProgressTest, TheFirstRunFillsOnlyWhatIsMissing) {
    struct Case {
        const char* name;
        Pairs seed;
        Pairs after;
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"a fresh store", {}, kFirstRun, {}},
        {"progress without the first-run mark (a file cut short, a save made outside the menu)",
         {{"cash", "7600"}, {"unlockLevelNo", "6"}, {"car2", "1"}},
         With(kFirstRun, {{"cash", "7600"}, {"unlockLevelNo", "6"}, {"car2", "1"}}),
         {}},
        {"a mark of 0 with progress", {{"initialvalue", "0"}, {"cash", "250"}}, With(kFirstRun, {{"cash", "250"}}), {}},
        {"a level below the first",
         {{"initialvalue", "1"}, {"unlockLevelNo", "0"}, {"cash", "5"}},
         {{"cash", "5"}, {"initialvalue", "1"}, {"unlockLevelNo", "1"}},
         {"\"unlockLevelNo\" was 0, outside 1 to 50; it is now 1"}},
        {"a level past the last and a negative cash",
         {{"initialvalue", "1"}, {"unlockLevelNo", "99"}, {"cash", "-8"}},
         {{"cash", "0"}, {"initialvalue", "1"}, {"unlockLevelNo", "50"}},
         {"\"unlockLevelNo\" was 99, outside 1 to 50; it is now 50", "\"cash\" was -8, outside 0 and up; it is now 0"}},
        {"no unlock row: it follows the stars won, the rest is kept",
         {{"initialvalue", "1"}, {"cash", "7600"}, {"stars1", "3"}, {"stars2", "1"}, {"car2", "1"}},
         {{"car2", "1"},
          {"cash", "7600"},
          {"initialvalue", "1"},
          {"stars1", "3"},
          {"stars2", "1"},
          {"unlockLevelNo", "3"}},
         {"\"unlockLevelNo\" was missing; it is now 3"}},
        {"neither an unlock nor a cash row",
         {{"initialvalue", "1"}},
         {{"cash", "0"}, {"initialvalue", "1"}, {"unlockLevelNo", "1"}},
         {"\"unlockLevelNo\" was missing; it is now 1", "\"cash\" was missing; it is now 0"}},
        {"cash beyond 32 bits",
         {{"initialvalue", "1"}, {"unlockLevelNo", "4"}, {"cash", "99999999999"}},
         {{"cash", "0"}, {"initialvalue", "1"}, {"unlockLevelNo", "4"}},
         {"\"cash\" held \"99999999999\", not a number the game keeps; it is now 0"}},
        {"cash and stars as a real, a blob and a text",
         {{"initialvalue", "1"}, {"unlockLevelNo", "4"}, {"cash", "7600.0"}, {"stars1", "x'00'"}, {"stars2", "t\nwo"}},
         {{"cash", "7600"}, {"initialvalue", "1"}, {"stars1", "0"}, {"stars2", "0"}, {"unlockLevelNo", "4"}},
         {"\"stars1\" held \"x'00'\", not a number the game keeps; it is now 0",
          "\"stars2\" held \"t wo\", not a number the game keeps; it is now 0",
          "\"cash\" held \"7600.0\"; it is now 7600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            TestEngine t(HeadlessConfig(dir.path()));
            Seed(t->store(), c.seed);
            RegisterGameScenes(*t.engine);
            t->LoadSceneNow("MainMenu");
            t.Frames(2);
            EXPECT_EQ(Progress(t->store()), c.after);
            const std::vector<std::string> warnings = Warnings(*t.engine);
            ASSERT_EQ(warnings.size(), c.logged.size());
            for (size_t i = 0; i < warnings.size(); ++i) EXPECT_NE(warnings[i].find(c.logged[i]), std::string::npos);
        }
        // Repaired in the save: the next start finds nothing to say.
        TestEngine later(HeadlessConfig(dir.path()));
        RegisterGameScenes(*later.engine);
        later->LoadSceneNow("MainMenu");
        later.Frames(2);
        EXPECT_EQ(Progress(later->store()), c.after);
        EXPECT_EQ(Warnings(*later.engine), std::vector<std::string>{});
    }
}

// Straight into a level on a fresh store, the level won, then the menu: the reward stays.
TEST(SavedProgressTest, ALevelPlayedBeforeTheMenuKeepsItsReward) {
    TempDir dir;
    EngineConfig config = AdsConfig("nofill");
    config.dataDir = dir.path();
    TestEngine t(config);
    t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
    GameConstants::ResetAllStatic();
    RegisterGameScenes(*t.engine);
    GameConstants::levelNo = 1;
    GameConstants::carNo = 1;
    t->LoadSceneNow("GamePlay");
    t.Frames(2);
    PastObjective(t);
    auto& props = *t.scene().FindObjectOfType<PropsManagerScript>();
    for (const Ref<GameObject>& prop : std::vector<Ref<GameObject>>(props.CurrentLevel().LevelProps)) {
        props.RemovePropFromList(prop.Get());
        t.scene().Destroy(prop.Get(), 0.1f);
    }
    t.Seconds(4.2);
    ASSERT_TRUE(PressUi(t, "ResultsMenuButton"));
    ASSERT_TRUE(RunUntil(
        t, [&] { return t.scene().name() == "MainMenu"; }, 400));
    t.Frames(2);
    EXPECT_EQ(t->store().GetInt(PersistentKeys::cash), 600);
    EXPECT_EQ(t->store().GetInt(PersistentKeys::unlockLevelNo), 2);
    EXPECT_EQ(t->store().GetInt(PersistentKeys::initialvalue), 1);
}

}  // namespace

namespace {

// What the player reads, in any scene, once, for a few seconds; the game goes on.
TEST(SavedProgressTest, ThePlayerIsToldOnceWhenTheSaveCannotBeKept) {
    struct Case {
        const char* name;
        // The data folder; `other` may keep another copy's store on it while the game runs.
        std::function<std::string(const TempDir&, std::unique_ptr<Store>& other)> dataDir;
        const char* told;
    };
    const Case cases[] = {
        {"a damaged save set aside",
         [](const TempDir& dir, std::unique_ptr<Store>&) {
             WriteFile(dir / "progress.db", std::string(4096, '\x9c'));
             return dir.path();
         },
         "Your save was damaged\nIt was put aside and a new save has started."},
        {"a folder that cannot be made",
         [](const TempDir& dir, std::unique_ptr<Store>&) {
             WriteFile(dir / "file", "");
             return dir / "file/data";
         },
         "Progress can't be saved\nThe save folder can't be made. Keep playing: this session just won't be kept."},
        {"another copy of the game playing on the save",
         [](const TempDir& dir, std::unique_ptr<Store>& other) {
             static Log otherLog;
             other = std::make_unique<Store>(otherLog, dir.path());
             return dir.path();
         },
         "Progress can't be saved\nAnother copy of the game is using the save. Keep playing: this session just "
         "won't be kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::unique_ptr<Store> other;
        EngineConfig config = HeadlessConfig(c.dataDir(dir, other));
        config.skipRender = true;  // the notice keeps its own clock; its look is checked by eye
        TestEngine t(config);
        RegisterGameScenes(*t.engine);
        t->LoadSceneNow("MainMenu");
        t.Frames(2);
        EXPECT_EQ(t->notice().Shown(), std::vector<std::string>{c.told});
        EXPECT_EQ(t->notice().Current(t->time().unscaledTime), c.told);
        t.Frames(int(Notice::kShownSeconds * 60) + 1);
        EXPECT_EQ(t->notice().Current(t->time().unscaledTime), "");
        EXPECT_EQ(t->notice().Shown().size(), 1u);
        EXPECT_EQ(t->store().GetInt(PersistentKeys::cash), 100);  // a fresh first run, in play
    }
}

}  // namespace
