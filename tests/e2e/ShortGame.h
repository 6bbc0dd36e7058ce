#pragma once
// A short game on a fresh save, through the real scenes and their components: the game starts
// straight in level 5 (first-run values), wins it (its reward with its unlock), goes to the menu
// and buys the second car in the garage (the car with its price), then quits. And the rule for
// what its save may hold at any moment, however the run was stopped.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/CarSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "gameplay/PropsManagerScript.h"
#include "runtime/save/Store.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "tests/ads/AdTestSupport.h"
#include "tests/e2e/PlaySupport.h"

namespace qt::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct ShortGame {
    static constexpr int kLevel = 5;
    static constexpr int kCar = 1;  // the garage's second car
    static int Reward() { return LevelConstants::levelReward[kLevel - 1]; }
    static constexpr int kPrice = 2500;  // assets/cars/cars.json

    // Plays it on `dataDir`; `during` runs after each step with the engine (checks, faults).
    static Pairs Play(const std::string& dataDir, const std::function<void(Engine&)>& during = nullptr) {
        EngineConfig config = AdsConfig("nofill");
        config.dataDir = dataDir;
        config.skipRender = true;
        TestEngine t(config);
        const auto step = [&] {
            if (during) during(*t.engine);
        };
        StartLevel(t, kLevel);
        step();
        ClearLevel(t);
        t.Seconds(4.2);
        step();
        t->LoadSceneNow("MainMenu");
        t.Frames(2);
        t.scene().FindObjectOfType<MainMenuScript>(true)->HammerSelection_OnCLick();
        t.Frames(2);
        auto& garage = *t.scene().FindObjectOfType<CarSelectionScript>(true);
        garage.NextCar();
        garage.PurchaseCar();
        garage.Yes_BuyCar_Button();
        step();
        garage.BackButton_OnClick();
        t.Frames(1);
        step();
        return t->store().AllSorted();
    }

    // "" when `save` is a state the game passes through at a commit; else what is wrong.
    static std::string Inconsistency(const Pairs& save) {
        std::map<std::string, std::string> v(save.begin(), save.end());
        const auto number = [&](const char* key) { return v.count(key) ? std::stoi(v[key]) : -1; };
        static const std::set<std::string> kKnown = {"LastSelectedHammer",
                                                     "ShowTutorial",
                                                     "adsConsent",
                                                     "car0",
                                                     "car1",
                                                     "cash",
                                                     "initialvalue",
                                                     "rateus",
                                                     "steeringmode",
                                                     "unlockLevelNo",
                                                     "xplevel",
                                                     "selectedCar",
                                                     "stars5"};
        for (const auto& [key, value] : save)
            if (!kKnown.count(key)) return "an unknown key " + key;
        const Pairs firstRun = {{"LastSelectedHammer", "1"},
                                {"ShowTutorial", "1"},
                                {"initialvalue", "1"},
                                {"steeringmode", "wheel"},
                                {"xplevel", "500"}};
        const size_t marks = size_t(std::count_if(firstRun.begin(), firstRun.end(), [&](const auto& kv) {
            return v.count(kv.first) && v[kv.first] == kv.second;
        }));
        if (marks == 0 && !v.count("cash") && !v.count("unlockLevelNo") && !v.count("car1")) return "";
        if (marks != firstRun.size() || !v.count("cash") || !v.count("unlockLevelNo"))
            return "half the first-run values";
        const int unlock = number("unlockLevelNo");
        const bool won = unlock == kLevel + 1, bought = number("car1") == 1;
        if (!won && unlock != 1) return "an unlocked level of " + std::to_string(unlock);
        if (won != (v.count("rateus") > 0)) return "the rate-us answer without the level, or the level without it";
        if (won != (number("stars5") >= 1 && number("stars5") <= 3))
            return "the level's stars without the level, or the level without them";
        if (bought != (number("selectedCar") == kCar + 1))
            return "the car bought without being chosen, or the other way";
        const int cash = 100 + (won ? Reward() : 0) - (bought ? kPrice : 0);
        if (number("cash") != cash)
            return "cash " + v["cash"] + " where the level and the car give " + std::to_string(cash);
        return "";
    }

    // Which step of the game a consistent save shows.
    static std::string Milestone(const Pairs& save) {
        std::map<std::string, std::string> v(save.begin(), save.end());
        if (v.count("car1")) return "car bought";
        if (v.count("rateus")) return "level won";
        if (v.count("initialvalue")) return "first start";
        return "fresh";
    }
};

}  // namespace qt::test
