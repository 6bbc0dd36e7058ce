#pragma once
// The saved progress as the game keeps it (keys in PersistentKeys): the first-run values, written
// in this one place whichever scene the game starts in, the checks on what a save holds, and the
// cash sums. Writes that must land together are grouped by their callers in a Store::Transaction.
namespace qt {
class Log;
class Store;
}  // namespace qt

class SavedProgress {
public:
    // At game start: the first-run values, then the checks below.
    static void Prepare(qt::Store& store, qt::Log& log);
    // While "initialvalue" reads 0, writes each first-run value whose key is missing, and the mark,
    // in one transaction; a value already there is progress and stays. Safe to call any time.
    static void WriteFirstRunValues(qt::Store& store);
    // A level number outside the levels, or a negative cash, would lock the player out; each is
    // brought into range with one log line. So is a number key that holds text (or a type this
    // build never writes), and, past the first run, a missing unlock or cash row. All in one
    // transaction: the repairs land together.
    static void CheckRanges(qt::Store& store, qt::Log& log);
    // cash + amount, held within the saved integer's range.
    static int AddCash(int cash, long long amount);
    // The car the player chose (from 1): the stored one while it is a car they own, else the first.
    static int ChosenCar(const qt::Store& store);
    // The best stars of `level`, within 0 to the most a level earns, and their sum over the climb.
    static int LevelStars(const qt::Store& store, int level);
    static int TotalStars(const qt::Store& store);
};
