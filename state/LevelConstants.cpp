/*
 * Defines the fixed level tables that other code reads by index. The tables are built from
 * compile-time constants, so they are filled before any start-up code runs. The reward table comes
 * from a formula, and the others are written out by hand.
 */
#include "state/LevelConstants.h"

namespace {

// Every block of ten levels pays 500, 1000, ... 5000 in turn.
constexpr std::array<int, GameCounts::levels> MakeLevelReward() {
    std::array<int, GameCounts::levels> reward{};
    // The index counts from 0, so level 10 (i = 9) pays 5000 and level 11 (i = 10) drops back to
    // 500.
    for (int i = 0; i < GameCounts::levels; ++i) reward[i] = 500 * ((i % 10) + 1);
    return reward;
}

// These four texts each fill two slots of exerciseObjective, so an edit here changes both.
constexpr std::string_view kCrunches = "You got to earn it boy! 10 crunches remaining";
constexpr std::string_view kPushups = "Boost up your energy with 10 more pushups";
constexpr std::string_view kSquats = "Don't give up! only 12 squat sets remaining";
constexpr std::string_view kBiceps = "Hustle up for muscles. just few more bicep sets needed.";

}  // namespace

// The texts are kept exactly as written, odd spacing included.
const std::array<std::string_view, 10> LevelConstants::levelObjective = {
    "You need to burn extra calories. Start Air squat workout 30 times",
    "Hit the music button! Buckle up shoe laces and set out for jogging fitness.",
    "Dive into the swimming pool for fitness! It will help burn fat, get stronger, fitter and healthier.",
    "Embrace strength training. pick the right weight.Start Situp workout 32 times",
    "Make Fitness A Habit.  perform bicep workout sets 30 times ",
    "You need to burn extra calories. Start Boxing workout 30 times",
    "You need to burn extra calories. Start Air squat workout 35 times",
    "Get ready to build muscles.Start Pushup workout 35 times",
    "Tone Up on the Treadmill to power up your runs. Start Squat workout 36 times",
    "Make Fitness A Habit.  perform bicep workout sets 40 times",
};

const std::array<std::string_view, 10> LevelConstants::exerciseObjective = {
    kCrunches, kPushups,
    kSquats,   "Lift it up! just 10 more sets.",
    kBiceps,   "Give up or get up! Hit punching bag harder.",
    kCrunches, kPushups,
    kSquats,   kBiceps,
};

const std::array<int, GameCounts::levels> LevelConstants::levelReward = MakeLevelReward();

const std::array<int, 10> LevelConstants::levelTime = {600, 600, 60, 60, 120, 60, 60, 60, 60, 120};

// Ready-made display text, not computed from levelTime; changing one table leaves the other as it
// was.
const std::array<std::string_view, 10> LevelConstants::levelTime_LS = {
    "02:00", "03:00", "03:00", "04:00", "04:00", "05:00", "05:00", "05:00", "05:00", "05:00",
};

// One entry longer than the ten-entry tables, so an index valid here can be past the end of those.
const std::array<int, 11> LevelConstants::levelMistakes = {3, 6, 5, 5, 4, 4, 4, 3, 3, 3, 100};

// Agrees with the count in levelObjective wherever that text names one, for example 32 situps at
// index 3; change both together.
const std::array<int, 10> LevelConstants::totalCount = {30, 30, 32, 32, 30, 30, 35, 35, 36, 40};

const std::array<std::string_view, 3> LevelConstants::bounsHint = {"Perfect Hit", "Awesome Hit", "Good Hit"};
