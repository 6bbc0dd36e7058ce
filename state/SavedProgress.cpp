#include "state/SavedProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>

#include "runtime/core/Log.h"
#include "runtime/save/Store.h"
#include "state/GameCounts.h"
#include "state/PersistentKeys.h"

namespace keys = PersistentKeys;

namespace {

struct FirstRunValue {
    const char* key;
    // The type held picks the setter: 500 goes in through SetInt, "wheel" through SetString.
    std::variant<int, const char*> value;
};
// In the order a first run has always written them.
const FirstRunValue kFirstRun[] = {
    {keys::xplevel, 500},    {keys::unlockLevelNo, 1},      {keys::steeringmode, "wheel"},
    {keys::ShowTutorial, 1}, {keys::LastSelectedHammer, 1}, {keys::cash, 100},
};

// A stored text as one short log line: control characters blanked, cut at 40.
std::string Shown(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
    return qt::Quoted(text.size() > 40 ? text.substr(0, 37) + "..." : text);
}

// A number key holding text (written so, or a type this build never writes: "7600.0",
// "99999999999", x'00'): a whole number that fits is taken as the number, anything else is
// `otherwise`; either is written back as a number, with one line.
void ReadAsNumber(qt::Store& store, qt::Log& log, const std::string& key, int otherwise) {
    if (!store.HoldsText(key)) return;
    const std::string text = store.GetString(key);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    const bool whole = !text.empty() && end == text.c_str() + text.size() && std::isfinite(number) &&
                       number == std::floor(number) && number >= INT_MIN && number <= INT_MAX;
    const int value = whole ? static_cast<int>(number) : otherwise;
    log.Warning("saved progress: " + qt::Quoted(key) + " held " + Shown(text) +
                (whole ? "" : ", not a number the game keeps") + "; it is now " + std::to_string(value));
    store.SetInt(key, value);
}

void Clamp(qt::Store& store, qt::Log& log, const char* key, int low, int high, const std::string& range) {
    ReadAsNumber(store, log, key, low);
    if (!store.HasKey(key)) return;
    const int value = store.GetInt(key);
    const int clamped = std::clamp(value, low, high);
    if (clamped == value) return;
    log.Warning("saved progress: " + qt::Quoted(key) + " was " + std::to_string(value) + ", outside " + range +
                "; it is now " + std::to_string(clamped));
    store.SetInt(key, clamped);
}

}  // namespace

void SavedProgress::Prepare(qt::Store& store, qt::Log& log) {
    WriteFirstRunValues(store);
    CheckRanges(store, log);
}

void SavedProgress::WriteFirstRunValues(qt::Store& store) {
    if (store.GetInt(keys::initialvalue) != 0) return;
    qt::Store::Transaction firstRun(store);
    for (const FirstRunValue& entry : kFirstRun) {
        if (store.HasKey(entry.key)) continue;
        if (const int* number = std::get_if<int>(&entry.value))
            store.SetInt(entry.key, *number);
        else
            store.SetString(entry.key, std::get<const char*>(entry.value));
    }
    store.SetInt(keys::initialvalue, 1);
    firstRun.Commit();
}

void SavedProgress::CheckRanges(qt::Store& store, qt::Log& log) {
    qt::Store::Transaction repairs(store);
    for (int level = 1; level <= GameCounts::levels; ++level)
        Clamp(store, log, keys::StarsKey(level).c_str(), 0, keys::maxStars, "0 to " + std::to_string(keys::maxStars));
    // An unlock that was lost follows the stars already won: the level after the last one won.
    int unlocked = 1;
    for (int level = 1; level <= GameCounts::levels; ++level)
        if (LevelStars(store, level) > 0) unlocked = std::min(level + 1, GameCounts::levels);
    // Past the first run these rows are always there; without them level 1 would be locked and
    // the cash would read 0 with no word.
    if (store.GetInt(keys::initialvalue) != 0)
        for (const auto& [key, value] : {std::pair{keys::unlockLevelNo, unlocked}, std::pair{keys::cash, 0}}) {
            if (store.HasKey(key)) continue;
            log.Warning("saved progress: " + qt::Quoted(key) + " was missing; it is now " + std::to_string(value));
            store.SetInt(key, value);
        }
    ReadAsNumber(store, log, keys::unlockLevelNo, unlocked);
    Clamp(store, log, keys::unlockLevelNo, 1, GameCounts::levels, "1 to " + std::to_string(GameCounts::levels));
    Clamp(store, log, keys::cash, 0, INT_MAX, "0 and up");
    ReadAsNumber(store, log, keys::selectedCar, 1);
    if (store.HasKey(keys::selectedCar) && ChosenCar(store) != store.GetInt(keys::selectedCar)) {
        log.Warning("saved progress: " + qt::Quoted(keys::selectedCar) + " was car " +
                    std::to_string(store.GetInt(keys::selectedCar)) + ", not a car the player owns; it is now car 1");
        store.SetInt(keys::selectedCar, 1);
    }
    repairs.Commit();
}

int SavedProgress::AddCash(int cash, long long amount) {
    // The sum is formed in long long, so INT_MAX plus 1 is held at INT_MAX instead of wrapping.
    return int(std::clamp<long long>(cash + amount, INT_MIN, INT_MAX));
}

int SavedProgress::ChosenCar(const qt::Store& store) {
    const int car = store.GetInt(keys::selectedCar);
    if (car < 1 || car > GameCounts::cars || store.GetInt(keys::CarKey(car - 1)) != 1) return 1;
    return car;
}

int SavedProgress::LevelStars(const qt::Store& store, int level) {
    return std::clamp(store.GetInt(keys::StarsKey(level)), 0, keys::maxStars);
}

int SavedProgress::TotalStars(const qt::Store& store) {
    int total = 0;
    for (int level = 1; level <= GameCounts::levels; ++level) total += LevelStars(store, level);
    return total;
}
