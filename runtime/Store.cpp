/*
 * Keeps key-value progress in an in-memory map backed by a SQLite file. The constructor chooses
 * between writable, read-only and memory-only operation; a writable open checks an existing file,
 * moves an unusable one aside, migrates the schema, loads the rows and prepares the upsert. Reads
 * use the map alone, while a changed value goes to the file first and then to the map. A null db_
 * means memory-only: when opening or writing fails, a warning is logged, the connection is closed
 * and the store goes on working from the map.
 */
#include "runtime/Store.h"

#include <SDL.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "runtime/Log.h"
#include "runtime/Platform.h"

namespace qt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "progress.db";
// The file itself and what SQLite keeps beside it; they belong together and move together.
constexpr const char* kFileSuffixes[] = {"", "-wal", "-shm", "-journal"};
constexpr const char* kInMemory = "progress is kept in memory for this run only";

// Each step brings a file from the version before it to `version`. Add steps; never edit one.
struct SchemaStep {
    int version;
    const char* sql;
};
// The value column has no declared type, so SQLite keeps integers as integers and text as text,
// and LoadRow can tell them apart.
constexpr SchemaStep kSchemaSteps[] = {
    {1, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"},
};
// Taken from the last step, so the steps must stay in ascending order.
constexpr int kSchemaVersion = std::end(kSchemaSteps)[-1].version;

constexpr const char* kSelectAll = "SELECT key, value FROM progress";
// One statement serves new and existing keys; excluded.value is the value that the conflicting
// insert carried.
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Returns an empty pointer when the SQL does not compile, with the reason left on the connection
// for LastError. CheckFile uses this to test the table's shape without running anything.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

// The view points into SQLite's own memory and dies with the next step, reset or finalize of the
// statement, so callers copy it. The text is fetched before its byte count because fetching may
// convert the value. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, sqlite3_column_bytes(statement, column)) : std::string_view();
}

// The first column of the first row; nothing when the statement fails.
std::optional<int> QueryInt(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int(statement.get(), 0);
}

// Like QueryInt, but copies the text out before the statement is finalized.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return std::string(ColumnText(statement.get(), 0));
}

// Reports go into one log line each.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Also false for a path that does not exist.
bool CanWrite(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

// Looks for the companion files too, so a journal left without its database still counts as
// something existing.
bool AnyExists(const std::string& file) {
    std::error_code ec;
    return std::any_of(std::begin(kFileSuffixes), std::end(kFileSuffixes),
                       [&](const char* suffix) { return fs::exists(file + suffix, ec); });
}

// progress.db.broken-<local time>, with a counter when that name is taken: nothing is overwritten.
std::string AsideName(const std::string& file) {
    const std::string base = fmt::format("{}.broken-{:%Y%m%d-%H%M%S}", file, fmt::localtime(std::time(nullptr)));
    std::string name = base;
    // The first clash gives "-2", the next "-3", until none of the four file names is in use.
    for (int n = 2; AnyExists(name); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

// A file: URI, so that SQLite takes the query; the path's own '?', '#' and '%' stay path.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    // Bytes are read as unsigned so that isalnum gets a valid argument and non-ASCII bytes become
    // two hex digits. With mode=ro, "/a b?.db" becomes "file:/a%20b%3F.db?mode=ro".
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos)
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

}  // namespace

Store::Store(Log& log, std::string dataDir) : log_(log), dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) {
        log_.Warning(fmt::format("store: no data folder; {}", kInMemory));
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        log_.Warning(fmt::format("store: cannot create the data folder {} ({}); {}", dataDir_, ec.message(), kInMemory));
        return;
    }
    filePath_ = (fs::path(dataDir_) / kFileName).string();
    // The folder counts as well as the file, since SQLite creates its journal files there. The
    // file's existence is tested before CanWrite because a missing file also fails that check, and
    // a first run would otherwise be taken for a read-only one.
    if (!CanWrite(dataDir_))
        OpenReadOnly(dataDir_);
    else if (fs::exists(filePath_, ec) && !CanWrite(filePath_))
        OpenReadOnly(filePath_);
    else
        OpenWritable();
}

Store::~Store() {
    // Must come before Close, because Flush does nothing without a connection.
    Flush();
    Close();
}

void Store::OpenWritable() {
    // On success db_ is either open on the accepted file or null after a move aside; only in the
    // second case does the next condition create a new database.
    if (AnyExists(filePath_) && !TakeExistingFile()) return;
    if (!db_ && !OpenDatabase(filePath_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        log_.Warning(fmt::format("store: cannot create {} ({}); {}", filePath_, LastError(), kInMemory));
        Close();
        return;
    }
    // The order matters: a fresh file has no progress table until Migrate creates it, and both the
    // select and the upsert need that table to compile. Each stage runs only if the one before
    // reported no problem.
    std::string problem = Migrate();
    if (problem.empty()) problem = LoadAll();
    if (problem.empty()) problem = PrepareWrites();
    if (!problem.empty()) {
        log_.Warning(fmt::format("store: cannot use {} ({}); left it as it is, {}", filePath_, problem, kInMemory));
        Close();
    }
}

// True with db_ open on the file, or with the file moved aside for a fresh one; false when the
// game has to go on in memory.
bool Store::TakeExistingFile() {
    const Problem problem = OpenExisting();
    if (!problem) return true;
    // The connection has to be gone before the file is renamed under it.
    Close();
    // Only a fault in the file's contents justifies moving it. Other failures, such as a lock held
    // by another process, say nothing against the data, so the file stays where it is.
    if (problem.fileAtFault) return MoveAside(problem.reason);
    log_.Warning(fmt::format("store: cannot open {} ({}); left it as it is, {}", filePath_, problem.reason, kInMemory));
    return false;
}

// Leaves db_ open on a file that this build can use.
Store::Problem Store::OpenExisting() {
    std::error_code ec;
    // Moved aside as well, so that a new database does not start beside a stale journal.
    if (!fs::exists(filePath_, ec)) return {"journal files without their database", true};
    // Opened without the create flag, so a file that vanishes in between is an error and not a
    // silent new database.
    if (!OpenDatabase(filePath_, SQLITE_OPEN_READWRITE)) return SqliteProblem();
    int version = 0;
    return CheckFile(version);
}

Store::Problem Store::CheckFile(int& version) {
    // SQLite opens files lazily, so a file that is no database usually shows itself at this first
    // query and not in OpenDatabase.
    const std::optional<int> stored = QueryInt(db_, "PRAGMA user_version");
    if (!stored) return SqliteProblem();
    // The argument 1 stops the check at the first fault; a sound database answers with the single
    // row "ok".
    const std::optional<std::string> integrity = QueryText(db_, "PRAGMA integrity_check(1)");
    if (!integrity) return SqliteProblem();
    if (*integrity != "ok") return {OneLine("integrity check: " + *integrity), true};
    version = *stored;
    if (version < 0 || version > kSchemaVersion)
        return {fmt::format("schema version {}; this build knows up to {}", version, kSchemaVersion), true};
    // Zero is SQLite's default version, so it fits both an empty database, which Migrate can fill,
    // and a file from some other program. The table count separates them, and a failed count is
    // treated as not empty.
    if (version == 0 && QueryInt(db_, "SELECT count(*) FROM sqlite_schema").value_or(1) != 0)
        return {"tables of another program", true};
    // Compiling is enough to find missing columns, and the upsert also fails to compile when key
    // has no unique constraint.
    if (version == kSchemaVersion && (!Prepare(db_, kSelectAll) || !Prepare(db_, kUpsert)))
        return {"a progress table of another shape", true};
    return {};
}

Store::Problem Store::SqliteProblem() const {
    // After a failed open the handle is null only if SQLite could not allocate it.
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT. The
    // short read is compared in full because other I/O errors do not point to the file's contents.
    const int primary = code & 0xff;
    return {LastError(), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ};
}

std::string Store::Migrate() {
    const std::optional<int> version = QueryInt(db_, "PRAGMA user_version");
    if (!version) return LastError();
    for (const SchemaStep& step : kSchemaSteps) {
        if (step.version <= *version) continue;
        // Schema change and version number commit together, so an interrupted upgrade leaves the
        // old version with the old tables. From version 0 step 1 runs; from version 1 nothing
        // does.
        const std::string sql = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version = {}; COMMIT", step.sql, step.version);
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Copied first, because the rollback replaces the connection's error message.
            const std::string error = LastError();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fmt::format("upgrade to schema version {}: {}", step.version, error);
        }
    }
    return "";
}

std::string Store::LoadAll() {
    const Statement select = Prepare(db_, kSelectAll);
    if (!select) return LastError();
    int skipped = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (!LoadRow(select.get())) ++skipped;
    }
    // The loop also ends on an error; only SQLITE_DONE proves that the whole table was read.
    if (rc != SQLITE_DONE) return LastError();
    if (skipped > 0) log_.Warning(fmt::format("store: ignored {} values of an unknown type in {}", skipped, filePath_));
    return "";
}

// False for a value that this build never writes (a real, a blob, an integer beyond 32 bits).
bool Store::LoadRow(sqlite3_stmt* row) {
    std::string key(ColumnText(row, 0));
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            // Checked before the cast to int: 2147483648 is refused and not wrapped to a negative
            // number.
            if (value < INT_MIN || value > INT_MAX) return false;
            values_.insert_or_assign(std::move(key), static_cast<int>(value));
            return true;
        }
        case SQLITE_TEXT:
            values_.insert_or_assign(std::move(key), std::string(ColumnText(row, 1)));
            return true;
        default:
            return false;
    }
}

// Writes are rare and progress is precious: WAL with a full sync on every commit.
std::string Store::PrepareWrites() {
    // The result is not checked, since the upserts also work in the previous journal mode.
    sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return LastError();
    // Kept for the life of the connection and reused by each write; Close finalizes it.
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) return LastError();
    return "";
}

void Store::OpenReadOnly(const std::string& locked) {
    std::error_code ec;
    // With no file there is nothing to read, so the store starts empty. The name in locked is the
    // folder or the file, whichever refused writing.
    if (!fs::exists(filePath_, ec)) {
        log_.Warning(fmt::format("store: {} is not writable; {}", locked, kInMemory));
        return;
    }
    const std::string problem = ReadOnlyLoad();
    if (problem.empty())
        log_.Warning(fmt::format("store: {} is not writable; read the saved progress from {}, new progress is kept "
                                 "in memory for this run only", locked, filePath_));
    else
        log_.Warning(fmt::format("store: {} is not writable and {} cannot be read ({}); left it as it is, {}", locked,
                                 filePath_, problem, kInMemory));
}

// A WAL file cannot be opened plainly read-only when SQLite may not create its -shm beside it;
// immutable reads it without. Either way the connection is closed after reading.
std::string Store::ReadOnlyLoad() {
    std::string problem;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        // A failed first attempt may already have loaded some rows.
        values_.clear();
        problem = ReadOnlyLoadFrom(FileUri(filePath_, query));
        Close();
        if (problem.empty()) break;
    }
    return problem;
}

std::string Store::ReadOnlyLoadFrom(const std::string& uri) {
    if (!OpenDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return LastError();
    int version = 0;
    const Problem problem = CheckFile(version);
    // Version 0 without a problem is an empty database: the reason is then empty too, which the
    // caller takes as a successful load of nothing.
    if (problem || version == 0) return problem.reason;
    // An upgrade would have to write, which this connection cannot do.
    if (version < kSchemaVersion) return fmt::format("schema version {} needs an upgrade", version);
    return LoadAll();
}

bool Store::MoveAside(const std::string& problem) {
    const std::string aside = AsideName(filePath_);
    std::error_code ec;
    for (const char* suffix : kFileSuffixes) {
        // Each companion keeps its suffix after the new name, so SQLite can still match a WAL to
        // its moved database. The first error ends the loop.
        const std::string from = filePath_ + suffix;
        if (fs::exists(from, ec)) fs::rename(from, aside + suffix, ec);
        if (ec) break;
    }
    if (ec) {
        log_.Warning(fmt::format("store: {} cannot be used ({}) and could not be moved aside ({}); {}", filePath_,
                                 problem, ec.message(), kInMemory));
        return false;
    }
    log_.Warning(fmt::format("store: {} cannot be used ({}); moved it to {} and started a fresh store", filePath_,
                             problem, aside));
    return true;
}

// A key that holds text gives the default, as a missing one does; "5" is not converted.
int Store::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

// True for either type, so a key can exist while the getter of the other type returns its default.
bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::SetInt(std::string_view key, int value) { Put(key, value); }

void Store::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// The cache answers every read; the file gets each change at once (autocommit).
void Store::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    // An unchanged value costs no disk write. Values of different types never compare equal, so
    // replacing the number 5 with the text "5" is written.
    if (it != values_.end() && it->second == value) return;
    if (db_) {
        WriteThrough(key, value);
        Platform::PersistSaves();
    }
    // Reached even if the write failed, so the running game still sees the new value.
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void Store::WriteThrough(std::string_view key, const Value& value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    const auto bindText = [&](int index, std::string_view text) {
        // SQLITE_STATIC makes SQLite use the caller's memory without a copy; key and value outlive
        // the step, and the bindings are cleared before returning.
        sqlite3_bind_text(upsert_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    };
    bindText(1, key);
    if (const int* number = std::get_if<int>(&value))
        sqlite3_bind_int(upsert_, 2, *number);
    else
        bindText(2, std::get<std::string>(value));
    const int rc = sqlite3_step(upsert_);
    const std::string error = rc == SQLITE_DONE ? "" : LastError();
    // A statement must be reset before its next use, and resetting keeps the bindings, hence the
    // separate clear.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) return;
    log_.Warning(fmt::format("store: cannot write to {} ({}); progress is kept in memory from now on", filePath_, error));
    // With db_ null, later changes skip the file, so this warning is not repeated for each of
    // them.
    Close();
}

void Store::Flush() {
    if (!db_) return;
    // Every commit is already synced; the checkpoint folds the WAL into the file itself.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy means another connection is in the way; the commits stay in the WAL and nothing is
    // lost, so it is not reported.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) log_.Warning(fmt::format("store: cannot flush {} ({})", filePath_, LastError()));
    Platform::PersistSaves();
}

// Nothing is sorted here: the order is that in which values_ iterates. Numbers come out as decimal
// text.
std::vector<std::pair<std::string, std::string>> Store::AllSorted() const {
    std::vector<std::pair<std::string, std::string>> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        const int* number = std::get_if<int>(&value);
        result.emplace_back(key, number ? std::to_string(*number) : std::get<std::string>(value));
    }
    return result;
}

bool Store::OpenDatabase(const std::string& name, int flags) {
    // SQLite usually sets db_ even when opening fails, so that the error can be read from it;
    // callers must still call Close after LastError.
    const bool opened = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK;
    // Another copy of the game may hold the file for a moment.
    if (opened) sqlite3_busy_timeout(db_, 1000);
    return opened;
}

std::string Store::LastError() const { return db_ ? OneLine(sqlite3_errmsg(db_)) : "out of memory"; }

// The statement goes first, because sqlite3_close refuses while one is still open. Both calls
// accept null, and the pointers are reset, so closing twice does no harm.
void Store::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string Store::DefaultDataDir() {
    char* path = SDL_GetPrefPath("Quarrytrek", "Quarrytrek");
    // An empty result makes the constructor fall back to memory.
    if (!path) return "";
    std::string result(path);
    SDL_free(path);
    return result;
}

}  // namespace qt
