#include "runtime/save/Store.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include <SDL.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "runtime/core/Log.h"
#include "runtime/core/Platform.h"

namespace qt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "progress.db";
constexpr const char* kInMemory = "progress is kept in memory for this run only";

// What the player reads: plain words, once per problem.
constexpr const char* kNotSavedTitle = "Progress can't be saved";
constexpr const char* kKeepPlaying = "Keep playing: this session just won't be kept.";
constexpr const char* kDiskFull = "The disk is full.";
constexpr const char* kNotAFile = "Something else stands where the save belongs.";
constexpr const char* kSetAside = "Your save was damaged\nIt was put aside and a new save has started.";

// Each step brings a file from the version before it to `version`. Add steps; never edit one.
struct SchemaStep {
    int version;
    const char* sql;
};
constexpr SchemaStep kSchemaSteps[] = {
    {1, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"},
};
constexpr int kSchemaVersion = std::end(kSchemaSteps)[-1].version;

constexpr const char* kSelectAll = "SELECT key, value FROM progress";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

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

}  // namespace

Store::Store(Log& log, std::string dataDir) : log_(log), dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) {
        log_.Warning(fmt::format("store: no data folder; {}", kInMemory));
        NotifyNotSaved("There is no folder to keep it in.");
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        log_.Warning(
            fmt::format("store: cannot create the data folder {} ({}); {}", dataDir_, ec.message(), kInMemory));
        NotifyNotSaved("The save folder can't be made.");
        return;
    }
    files_ = SaveFiles((fs::path(dataDir_) / kFileName).string());
    if (!SaveFiles::Writable(dataDir_))
        KeepInMemory(dataDir_ + " is not writable", "The save folder is read-only.");
    else if (files_.Exists() && !SaveFiles::Writable(files_.path()))
        KeepInMemory(files_.path() + " is not writable", "The save file is read-only.");
    else if (TakeLock())
        OpenWritable();
}

// One writer per save: a copy that finds it claimed reads what is saved and writes nothing, so
// neither copy overwrites the other's progress.
bool Store::TakeLock() {
    std::string error;
    const std::string moved = SaveFiles::SetAsideIfNotAFile(SaveLock::LockPath(files_.path()), error);
    if (!ClearedTheWay(moved, error)) return false;
    const SaveLock::Claim claim = lock_.Take(files_.path());
    if (claim == SaveLock::Claim::Held) return true;
    KeepInMemory(lock_.why(), lock_.plainWhy(), claim == SaveLock::Claim::HeldElsewhere);
    return false;
}

// Says what was moved out of the save's way; false, going on in memory, when something stayed.
bool Store::ClearedTheWay(const std::string& moved, const std::string& error) {
    if (!moved.empty()) log_.Warning("store: moved " + moved);
    if (error.empty()) return true;
    KeepInMemory(error, kNotAFile);
    return false;
}

Store::~Store() {
    Flush();
    Close();
}

void Store::OpenWritable() {
    if (files_.AnyExists() && !TakeExistingFile()) return;
    const bool carried = !values_.empty();
    if (!db_ && !OpenDatabase(files_.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        log_.Warning(fmt::format("store: cannot create {} ({}); {}", files_.path(), LastError(), kInMemory));
        NotifyNotSaved(PlainWhy());
        Close();
        return;
    }
    std::string problem = Migrate();
    if (problem.empty()) problem = LoadAll();
    if (problem.empty()) problem = PrepareWrites();
    if (problem.empty() && carried) problem = SaveAll();
    if (problem.empty()) return;
    const std::string plainWhy = PlainWhy();
    Close();
    values_.clear();
    KeepInMemory(fmt::format("cannot use {} ({})", files_.path(), problem), plainWhy);
}

// True with db_ open on the file, or with the file moved aside for a fresh one (and what it held
// in values_ when that can be carried over); false when the game has to go on in memory.
bool Store::TakeExistingFile() {
    std::string error;
    const std::string moved = files_.SetAsideForeign(error);
    if (!ClearedTheWay(moved, error)) return false;
    if (!files_.AnyExists()) return true;
    if (files_.Exists()) ReportSkippedWal(files_.SkippedWalFrames());
    if (files_.WriteVersion() > 2 || files_.ReadVersion() > 2)
        return CarryOver(fmt::format("a file format this build cannot write (versions {} and {})",
                                     files_.WriteVersion(), files_.ReadVersion()));
    if (const std::string cut = files_.CutShort(); !cut.empty()) return SetAside(cut);
    if (files_.Empty())
        log_.Warning(fmt::format("store: {} was empty (a first start that never finished); started a fresh store in it",
                                 files_.path()));
    if (const std::string shm = files_.MendSharedMemory(); !shm.empty()) log_.Warning("store: " + shm);
    const Problem problem = OpenExisting();
    if (!problem) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return true;
    }
    const std::string plainWhy = PlainWhy();
    Close();
    if (problem.fileAtFault) return SetAside(problem.reason);
    KeepInMemory(fmt::format("cannot open {} ({}); left it as it is", files_.path(), problem.reason), plainWhy);
    return false;
}

// Leaves db_ open on a file that this build can use. Until the file is accepted, closing it
// folds nothing: a file that goes aside goes with its -wal as it was.
Store::Problem Store::OpenExisting() {
    if (!files_.Exists()) return {"journal files without their database", true};
    const bool opened = OpenDatabase(files_.path(), SQLITE_OPEN_READWRITE);
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!opened) return SqliteProblem();
    int version = 0;
    return CheckFile(version);
}

Store::Problem Store::CheckFile(int& version) {
    const std::optional<int> stored = QueryInt(db_, "PRAGMA user_version");
    if (!stored) return SqliteProblem();
    const std::optional<std::string> integrity = QueryText(db_, "PRAGMA integrity_check(1)");
    if (!integrity) return SqliteProblem();
    if (*integrity != "ok") return {OneLine("integrity check: " + *integrity), true};
    version = *stored;
    if (version < 0 || version > kSchemaVersion)
        return {fmt::format("schema version {}; this build knows up to {}", version, kSchemaVersion), true};
    if (version == 0 && QueryInt(db_, "SELECT count(*) FROM sqlite_schema").value_or(1) != 0)
        return {"tables of another program", true};
    if (version == kSchemaVersion && (!Prepare(db_, kSelectAll) || !Prepare(db_, kUpsert)))
        return {"a progress table of another shape", true};
    return {};
}

Store::Problem Store::SqliteProblem() const {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const int primary = code & 0xff;
    return {LastError(), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ};
}

// A sound save that SQLite will not write (a newer format byte): its values go into a fresh
// file and the original goes aside untouched, so the player loses nothing.
bool Store::CarryOver(const std::string& why) {
    const std::string unreadable = LoadImage();
    if (!unreadable.empty()) {
        values_.clear();
        return SetAside(fmt::format("{}; {}", why, unreadable));
    }
    std::string error;
    const std::string aside = files_.MoveAside(error);
    if (aside.empty()) {
        log_.Warning(
            fmt::format("store: {} cannot be written ({}) and could not be moved aside ({}); read the saved "
                        "progress from it, {}",
                        files_.path(), why, error, kInMemory));
        NotifyNotSaved("The save can't be written.");
        return false;
    }
    log_.Warning(
        fmt::format("store: {} cannot be written ({}); moved it to {} and carried its {} values into a "
                    "fresh store",
                    files_.path(), why, aside, values_.size()));
    return true;
}

bool Store::SetAside(const std::string& why) {
    std::string error;
    const std::string aside = files_.MoveAside(error);
    if (aside.empty()) {
        log_.Warning(fmt::format("store: {} cannot be used ({}) and could not be moved aside ({}); {}", files_.path(),
                                 why, error, kInMemory));
        NotifyNotSaved("The save is damaged and can't be replaced.");
        return false;
    }
    log_.Warning(fmt::format("store: {} cannot be used ({}); moved it to {} and started a fresh store", files_.path(),
                             why, aside));
    notices_.emplace_back(kSetAside);
    return true;
}

std::string Store::Migrate() {
    const std::optional<int> version = QueryInt(db_, "PRAGMA user_version");
    if (!version) return LastError();
    for (const SchemaStep& step : kSchemaSteps) {
        if (step.version <= *version) continue;
        const std::string sql =
            fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version = {}; COMMIT", step.sql, step.version);
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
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
    if (rc != SQLITE_DONE) return LastError();
    if (skipped > 0) log_.Warning(fmt::format("store: ignored {} NULL values in {}", skipped, files_.path()));
    return "";
}

// A value of a type this build never writes (a real, a blob, an integer beyond 32 bits) is kept
// as its text, so that whoever reads the key sees what it held, reports it and writes it anew.
// False for a value that has no text (a NULL).
bool Store::LoadRow(sqlite3_stmt* row) {
    std::string key(ColumnText(row, 0));
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            if (value < INT_MIN || value > INT_MAX)
                values_.insert_or_assign(std::move(key), std::to_string(value));
            else
                values_.insert_or_assign(std::move(key), static_cast<int>(value));
            return true;
        }
        case SQLITE_FLOAT:
        case SQLITE_TEXT:
            values_.insert_or_assign(std::move(key), std::string(ColumnText(row, 1)));
            return true;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 1));
            std::string text = "x'";
            for (int i = 0, n = sqlite3_column_bytes(row, 1); i < n; ++i) text += fmt::format("{:02X}", bytes[i]);
            values_.insert_or_assign(std::move(key), text + "'");
            return true;
        }
        default:
            return false;
    }
}

// Writes are rare and progress is precious: WAL with a full sync on every commit.
std::string Store::PrepareWrites() {
    const std::optional<std::string> mode = QueryText(db_, "PRAGMA journal_mode = WAL");
    if (!mode || *mode != "wal") return mode ? "journal mode " + *mode : LastError();
    if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return LastError();
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) return LastError();
    return "";
}

// Every value at once, in one transaction (a fresh file taking what an old one held).
std::string Store::SaveAll() {
    if (!Exec("BEGIN IMMEDIATE")) return LastError();
    for (const auto& [key, value] : values_)
        if (std::string error = WriteThrough(key, value); !error.empty()) return error;
    return Exec("COMMIT") ? "" : LastError();
}

// Reads what is saved without SQLite opening the files (which needs a writable -shm and no other
// process's lock) and goes on in memory.
void Store::KeepInMemory(const std::string& why, const std::string& plainWhy, bool heldElsewhere) {
    NotifyNotSaved(plainWhy);
    if (!files_.Exists()) {
        log_.Warning(fmt::format("store: {}; {}", why, kInMemory));
        return;
    }
    SaveFiles::Stamp read = files_.Stamped();
    std::string problem = LoadImage();
    // The holder may be folding its journal into the file while we read: a moment later it is
    // whole. Files that did not move while they were read read the same again: no wait for them.
    for (int retry = 0; heldElsewhere && !problem.empty() && retry < 3; ++retry) {
        const SaveFiles::Stamp now = files_.Stamped();
        if (now == read) break;
        read = now;
        SDL_Delay(50);
        problem = LoadImage();
    }
    if (problem.empty())
        log_.Warning(
            fmt::format("store: {}; read the saved progress from {}, new progress is kept in memory for this "
                        "run only",
                        why, files_.path()));
    else
        log_.Warning(fmt::format("store: {} and {} cannot be read ({}); left it as it is, {}", why, files_.path(),
                                 problem, kInMemory));
}

// The saved database with its -wal applied, opened from a private copy in memory.
std::string Store::LoadImage() {
    values_.clear();
    SaveFiles::Image image = files_.ReadImage();
    if (!image.error.empty()) return image.error;
    ReportSkippedWal(image.skippedWalFrames);
    if (image.bytes.empty()) return "";
    if (!OpenDatabase(":memory:", SQLITE_OPEN_READWRITE)) return LastError();
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.bytes.size()));
    if (!buffer) {
        Close();
        return "out of memory";
    }
    std::memcpy(buffer, image.bytes.data(), image.bytes.size());
    const auto size = sqlite3_int64(image.bytes.size());
    std::string problem;
    if (sqlite3_deserialize(db_, "main", buffer, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        problem = LastError();
    int version = 0;
    if (problem.empty()) problem = CheckFile(version).reason;
    if (problem.empty()) problem = Migrate();
    if (problem.empty()) problem = LoadAll();
    Close();
    if (!problem.empty()) values_.clear();
    return problem;
}

void Store::ReportSkippedWal(int frames) {
    if (frames == 0 || walReported_) return;
    walReported_ = true;
    log_.Warning(
        fmt::format("store: skipped {} damaged or unfinished frames at the end of {}-wal (a change that never "
                    "finished saving)",
                    frames, files_.path()));
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    if (std::find(reportedTextKeys_.begin(), reportedTextKeys_.end(), key) == reportedTextKeys_.end()) {
        reportedTextKeys_.emplace_back(key);
        log_.Warning(fmt::format("store: \"{}\" holds the text \"{}\" where a number belongs; it reads as {}", key,
                                 OneLine(std::get<std::string>(it->second)), defaultValue));
    }
    return defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Store::HoldsText(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void Store::SetInt(std::string_view key, int value) { Put(key, value); }

void Store::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// The cache answers every read; the file gets each change at once (its own commit, or the open
// transaction's).
void Store::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (depth_ > 0) {
        undo_.emplace_back(std::string(key), it == values_.end() ? std::nullopt : std::optional(it->second));
        if (db_ && !sqlOpen_ && !(sqlOpen_ = Exec("BEGIN IMMEDIATE"))) WriteFailed();
    }
    if (db_ && !WriteThrough(key, value).empty()) WriteFailed();
    if (it == values_.end()) it = values_.emplace(std::string(key), Value()).first;
    it->second = std::move(value);
    if (db_ && depth_ == 0) Platform::PersistSaves();  // a browser keeps the file once it is committed
}

std::string Store::WriteThrough(std::string_view key, const Value& value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    const auto bindText = [&](int index, std::string_view text) {
        sqlite3_bind_text(upsert_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    };
    bindText(1, key);
    if (const int* number = std::get_if<int>(&value))
        sqlite3_bind_int(upsert_, 2, *number);
    else
        bindText(2, std::get<std::string>(value));
    const int rc = sqlite3_step(upsert_);
    const std::string error = rc == SQLITE_DONE ? "" : LastError();
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return error;
}

bool Store::Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Closing drops the open transaction, if any: the file keeps only what was committed.
void Store::WriteFailed() {
    log_.Warning(fmt::format("store: cannot write to {} ({}); progress is kept in memory from now on", files_.path(),
                             LastError()));
    NotifyNotSaved(PlainWhy());
    Close();
}

Store::Transaction::Transaction(Store& store) : store_(store), undoMark_(store.undo_.size()), depth_(++store.depth_) {}

void Store::Transaction::Commit() {
    if (done_) return;
    done_ = true;
    assert(store_.depth_ == depth_ && "transactions end in the reverse order of their start");
    if (--store_.depth_ > 0) return;
    if (store_.db_ && store_.sqlOpen_ && !store_.Exec("COMMIT")) store_.WriteFailed();
    store_.sqlOpen_ = false;
    if (store_.db_) Platform::PersistSaves();
    store_.undo_.clear();
}

Store::Transaction::~Transaction() {
    if (done_) return;
    assert(store_.depth_ == depth_ && "transactions end in the reverse order of their start");
    --store_.depth_;
    store_.Rollback(undoMark_);
}

// The outermost transaction drops its SQLite transaction; an inner one writes back what it replaced.
void Store::Rollback(size_t undoMark) {
    const bool outermost = depth_ == 0;
    for (size_t i = undo_.size(); i > undoMark; --i) {
        auto& [key, old] = undo_[i - 1];
        std::string error;
        if (db_ && sqlOpen_ && !outermost) error = old ? WriteThrough(key, *old) : Delete(key);
        if (old)
            values_.insert_or_assign(key, std::move(*old));
        else
            values_.erase(key);
        if (!error.empty()) WriteFailed();
    }
    undo_.resize(undoMark);
    if (!outermost) return;
    if (db_ && sqlOpen_ && !Exec("ROLLBACK")) WriteFailed();
    sqlOpen_ = false;
}

std::string Store::Delete(std::string_view key) {
    const Statement remove = Prepare(db_, "DELETE FROM progress WHERE key = ?1");
    if (!remove) return LastError();
    sqlite3_bind_text(remove.get(), 1, key.empty() ? "" : key.data(), int(key.size()), SQLITE_STATIC);
    return sqlite3_step(remove.get()) == SQLITE_DONE ? "" : LastError();
}

void Store::Flush() {
    if (!db_ || depth_ > 0) return;
    // Every commit is already synced; the checkpoint folds the WAL into the file itself.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        log_.Warning(fmt::format("store: cannot flush {} ({})", files_.path(), LastError()));
    Platform::PersistSaves();
}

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
    const bool opened = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK;
    // Another copy of the game may hold the file for a moment.
    if (opened) sqlite3_busy_timeout(db_, 1000);
    return opened;
}

std::string Store::LastError() const { return db_ ? OneLine(sqlite3_errmsg(db_)) : "out of memory"; }

// Why SQLite failed, as the player would put it.
std::string Store::PlainWhy() const {
    switch (db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM) {
        case SQLITE_FULL:
            return kDiskFull;
        case SQLITE_READONLY:
            return "The save is read-only.";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "Another copy of the game is using the save.";
        default:
            return "The save can't be written.";
    }
}

void Store::NotifyNotSaved(const std::string& plainWhy) {
    notices_.push_back(fmt::format("{}\n{} {}", kNotSavedTitle, plainWhy, kKeepPlaying));
}

void Store::Close() {
    sqlOpen_ = false;
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

std::vector<std::string> Store::TakeNotices() {
    if (db_ && depth_ == 0 && Platform::TakeFailedPersist()) {
        log_.Warning(
            fmt::format("store: the browser did not keep {} in its storage; progress is kept in memory "
                        "from now on",
                        files_.path()));
        NotifyNotSaved(kDiskFull);
        Close();
    }
    return std::exchange(notices_, {});
}

}  // namespace qt
