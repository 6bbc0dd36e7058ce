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
    // brought into range with one log line.
    static void CheckRanges(qt::Store& store, qt::Log& log);
    // cash + amount, held within the saved integer's range.
    static int AddCash(int cash, long long amount);
};
