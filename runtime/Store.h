#pragma once
// The player's saved progress: integers and strings by key, in SQLite at <data folder>/progress.db.
// One per engine, owned by it; main thread only. Every write is visible at once and written
// through; Flush() (also run on destruction) makes sure it is on the device.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qt {

class Log;

class Store {
public:
    // Opens or creates <dataDir>/progress.db. Without a data folder, or when it cannot be written,
    // progress is kept in memory for this run (an existing file is still read). A damaged or
    // foreign file is moved aside, never overwritten. Each of these says so in one warning.
    Store(Log& log, std::string dataDir);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A missing key, or one that holds the other type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void Flush();

    // Every key with its value as text, sorted by key (for --dump-store).
    std::vector<std::pair<std::string, std::string>> AllSorted() const;
    // True while writes reach the file; false when progress lives in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where the progress lives on the device; "" without a usable data folder.
    std::string FilePath() const { return filePath_; }

    // The platform's folder for this app's data (created if missing), "" when there is none.
    static std::string DefaultDataDir();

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
    void OpenWritable();
    bool TakeExistingFile();
    Problem OpenExisting();
    Problem CheckFile(int& version);
    Problem SqliteProblem() const;
    std::string Migrate();
    std::string LoadAll();
    bool LoadRow(sqlite3_stmt* row);
    std::string PrepareWrites();
    void OpenReadOnly(const std::string& locked);
    std::string ReadOnlyLoad();
    std::string ReadOnlyLoadFrom(const std::string& uri);
    bool MoveAside(const std::string& problem);
    void Put(std::string_view key, Value value);
    void WriteThrough(std::string_view key, const Value& value);
    bool OpenDatabase(const std::string& name, int flags);
    std::string LastError() const;
    void Close();

    Log& log_;
    std::string dataDir_;
    std::string filePath_;
    std::map<std::string, Value, std::less<>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace qt
