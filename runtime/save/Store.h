#pragma once
// The player's saved progress: integers and strings by key, in SQLite at <data folder>/progress.db.
// One per engine, owned by it; main thread only. Every write is visible at once and written
// through; writes that belong together go in one Transaction. Flush() (also run on destruction)
// folds the journal into the file.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/save/SaveFiles.h"
#include "runtime/save/SaveLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qt {

class Log;

class Store {
public:
    // Opens or creates <dataDir>/progress.db and claims it for this store alone (SaveLock).
    // Without a data folder, when the file cannot be written or another copy of the game holds
    // it, everything saved is still read and new progress is kept in memory for this run.
    // A damaged or foreign file is moved aside, never overwritten. Each of these says so in one
    // warning and in one notice for the player.
    Store(Log& log, std::string dataDir);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Writes that must land together: every write from its start to Commit() reaches the file in
    // one SQLite transaction, or none does. Transactions nest; an inner one lands with the
    // outermost. One ended without Commit() (an early return, an exception) undoes its writes in
    // the file and in memory. A file that fails at the commit keeps none of them, and the store
    // goes on in memory with all of them, as after any failed write.
    class Transaction {
    public:
        explicit Transaction(Store& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Store& store_;
        size_t undoMark_;
        int depth_;
        bool done_ = false;
    };

    // A missing key, or one that holds the other type, reads as the default (text where a
    // number is asked for says so once per key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    // The key holds text: written as text, or a value of a type this build never writes (a real,
    // a blob as x'..', an integer beyond 32 bits), which reads as its text until written anew.
    bool HoldsText(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void Flush();

    // Every key with its value as text, sorted by key (for --dump-store).
    std::vector<std::pair<std::string, std::string>> AllSorted() const;
    // True while writes reach the file; false when progress lives in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where the progress lives on the device; "" without a usable data folder.
    std::string FilePath() const { return files_.path(); }

    // What the player should be told about their save, in plain words, since the last call:
    // each problem once (a save that cannot be written, a damaged save set aside). In a browser
    // it also hears whether the page's storage refused the last copy, which ends writing as a
    // full disk does.
    std::vector<std::string> TakeNotices();

private:
    using Value = std::variant<int, std::string>;

    // Why a file cannot be used. The file is set aside only when it is at fault (damaged or not
    // ours), never for the moment's trouble (locked, out of space, unreadable).
    struct Problem {
        std::string reason;
        bool fileAtFault = false;
        explicit operator bool() const { return !reason.empty(); }
    };

    // Each step that can go wrong says why in a short text; "" when it went well.
    bool TakeLock();
    bool ClearedTheWay(const std::string& moved, const std::string& error);
    void OpenWritable();
    bool TakeExistingFile();
    Problem OpenExisting();
    Problem CheckFile(int& version);
    Problem SqliteProblem() const;
    bool CarryOver(const std::string& why);
    bool SetAside(const std::string& why);
    std::string Migrate();
    std::string LoadAll();
    bool LoadRow(sqlite3_stmt* row);
    std::string PrepareWrites();
    void KeepInMemory(const std::string& why, const std::string& plainWhy, bool heldElsewhere = false);
    std::string LoadImage();
    void ReportSkippedWal(int frames);
    void Put(std::string_view key, Value value);
    std::string WriteThrough(std::string_view key, const Value& value);
    std::string SaveAll();
    bool Exec(const std::string& sql);
    void WriteFailed();
    void Rollback(size_t undoMark);
    std::string Delete(std::string_view key);
    bool OpenDatabase(const std::string& name, int flags);
    std::string LastError() const;
    void NotifyNotSaved(const std::string& plainWhy);
    std::string PlainWhy() const;
    void Close();

    Log& log_;
    std::string dataDir_;
    SaveFiles files_{""};
    SaveLock lock_;
    std::map<std::string, Value, std::less<>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // The writes of the open transactions, oldest first, with the value each replaced.
    std::vector<std::pair<std::string, std::optional<Value>>> undo_;
    int depth_ = 0;
    bool sqlOpen_ = false;  // the outermost transaction has begun its SQLite transaction
    std::vector<std::string> notices_;
    mutable std::vector<std::string> reportedTextKeys_;
    bool walReported_ = false;
};

}  // namespace qt
