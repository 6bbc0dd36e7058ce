#include "runtime/save/SaveFiles.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qt {
namespace {

namespace fs = std::filesystem;

// The file itself and what SQLite keeps beside it; they belong together and move together.
constexpr const char* kSuffixes[] = {"", "-wal", "-shm", "-journal"};

constexpr size_t kHeaderSize = 100;  // the database header
constexpr size_t kWalHeaderSize = 32;
constexpr size_t kWalFrameHeaderSize = 24;

// Only a regular file is read: a folder or a pipe in its place is `failed`, never waited on.
std::string ReadAll(const std::string& path, bool& failed) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {};
    if (!fs::is_regular_file(status)) {
        failed = true;
        return {};
    }
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            failed = true;
            return {};
        }
        std::string bytes(std::istreambuf_iterator<char>(file), {});
        if (file.bad()) failed = true;
        return bytes;
    } catch (const std::exception&) {  // the stream buffer throws on a read error
        failed = true;
        return {};
    }
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t LittleEndian32(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// SQLite's running checksum over pairs of 32-bit words, in the byte order its header names.
struct Checksum {
    bool bigEndian = false;
    uint32_t s1 = 0, s2 = 0;
    void Add(const std::string& bytes, size_t at, size_t count) {
        for (size_t i = at; i + 8 <= at + count; i += 8) {
            s1 += (bigEndian ? BigEndian32(bytes, i) : LittleEndian32(bytes, i)) + s2;
            s2 += (bigEndian ? BigEndian32(bytes, i + 4) : LittleEndian32(bytes, i + 4)) + s1;
        }
    }
    bool Matches(const std::string& bytes, size_t at) const {
        return s1 == BigEndian32(bytes, at) && s2 == BigEndian32(bytes, at + 4);
    }
};

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// What a -wal holds as SQLite's recovery reads it: the frames of the current run (the header's
// salts) up to the first that fails its checksum; only those up to the last commit count.
struct WalScan {
    uint32_t pageSize = 0;
    std::vector<std::pair<uint32_t, size_t>> committed;  // page number, offset of its bytes
    uint32_t pages = 0;  // database size after the last commit
    int skipped = 0;
};

WalScan ScanWal(const std::string& wal) {
    WalScan scan;
    if (wal.empty()) return scan;
    const uint32_t magic = wal.size() >= kWalHeaderSize ? BigEndian32(wal, 0) : 0;
    Checksum sum;
    sum.bigEndian = (magic & 1) != 0;
    if (wal.size() >= kWalHeaderSize) sum.Add(wal, 0, 24);
    scan.pageSize = wal.size() >= kWalHeaderSize ? BigEndian32(wal, 8) : 0;
    if ((magic & ~1u) != 0x377f0682 || !sum.Matches(wal, 24) || !ValidPageSize(scan.pageSize)) {
        scan.skipped = 1;  // the whole log: its header is damaged
        return scan;
    }
    const size_t frameSize = kWalFrameHeaderSize + scan.pageSize;
    std::vector<std::pair<uint32_t, size_t>> pending;
    size_t at = kWalHeaderSize;
    for (; at + frameSize <= wal.size(); at += frameSize) {
        if (BigEndian32(wal, at + 8) != BigEndian32(wal, 16) || BigEndian32(wal, at + 12) != BigEndian32(wal, 20))
            return scan;  // frames of an earlier run that the log was rewound over: not damage
        sum.Add(wal, at, 8);
        sum.Add(wal, at + kWalFrameHeaderSize, scan.pageSize);
        if (BigEndian32(wal, at) == 0 || !sum.Matches(wal, at + 16)) break;
        pending.emplace_back(BigEndian32(wal, at), at + kWalFrameHeaderSize);
        if (const uint32_t pages = BigEndian32(wal, at + 4); pages != 0) {
            scan.committed.insert(scan.committed.end(), pending.begin(), pending.end());
            pending.clear();
            scan.pages = pages;
        }
    }
    // A frame that failed, and every frame behind it, or a frame cut short.
    if (at < wal.size()) scan.skipped = int((wal.size() - at + frameSize - 1) / frameSize);
    return scan;
}

uint32_t DatabasePageSize(const std::string& db) {
    if (db.size() < kHeaderSize) return 0;
    const uint32_t size = uint32_t(static_cast<unsigned char>(db[16])) << 8 | static_cast<unsigned char>(db[17]);
    return size == 1 ? 65536 : size;
}

// <file>.broken-<local time>, with a counter while `taken` says that name is in use.
template <class Taken>
std::string AsideName(const std::string& file, Taken taken) {
    const std::string base = fmt::format("{}.broken-{:%Y%m%d-%H%M%S}", file, fmt::localtime(std::time(nullptr)));
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

}  // namespace

bool SaveFiles::Exists() const {
    std::error_code ec;
    return fs::exists(path_, ec);
}

bool SaveFiles::AnyExists() const {
    std::error_code ec;
    return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                       [&](const char* suffix) { return fs::exists(path_ + suffix, ec); });
}

bool SaveFiles::Empty() const {
    std::error_code ec;
    return fs::file_size(path_, ec) == 0 && !ec;
}

std::string SaveFiles::CutShort() const {
    bool failed = false;
    const std::string db = ReadAll(path_, failed);
    if (failed || db.empty()) return "";
    // A checkpoint or a commit stopped midway (a first one too, by a power cut in its first
    // sector) leaves the file short of pages that its -wal or its -journal still holds; SQLite
    // makes it whole from them.
    if (ScanWal(ReadAll(path_ + "-wal", failed)).pages != 0 || !ReadAll(path_ + "-journal", failed).empty()) return "";
    if (db.size() < 512) return fmt::format("only {} bytes, too short to be a save", db.size());
    const uint32_t pageSize = DatabasePageSize(db);
    if (!ValidPageSize(pageSize) || db.compare(0, 16, std::string_view("SQLite format 3\0", 16)) != 0) return "";
    // The page count in the header holds while its change counter matches the one beside it.
    const uint32_t pages = BigEndian32(db, 24) == BigEndian32(db, 92) ? BigEndian32(db, 28) : 0;
    if (const uint32_t format = BigEndian32(db, 44); format > 4)
        return fmt::format("a schema format of {}, where SQLite knows 1 to 4", format);
    if (db.size() % pageSize != 0 || db.size() < size_t(pages) * pageSize)
        return fmt::format("cut short: {} bytes where its pages take {}", db.size(),
                           std::max(size_t(pages) * pageSize, (db.size() / pageSize + 1) * pageSize));
    return "";
}

int SaveFiles::HeaderByte(int offset) const {
    std::ifstream file(path_, std::ios::binary);
    char header[kHeaderSize] = {};
    if (!file.read(header, kHeaderSize)) return 0;
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return 0;
    return static_cast<unsigned char>(header[offset]);
}

bool SaveFiles::Writable(const std::string& path) {
#if defined(_WIN32)
    return _access(path.c_str(), 2) == 0;  // 2: write; a folder is only checked to exist
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

std::string SaveFiles::MendSharedMemory() const {
    const std::string shm = path_ + "-shm";
#if defined(_WIN32)
    // Windows keeps one read-only attribute, not a mode to copy from the main file.
    std::error_code error;
    if (!fs::exists(shm, error) || Writable(shm) || !Writable(path_)) return "";
    fs::permissions(shm, fs::perms::owner_write, fs::perm_options::add, error);
    if (error) return fmt::format("{} is read-only and cannot be changed", shm);
#else
    struct stat file {
    }, memory{};
    if (stat(shm.c_str(), &memory) != 0 || Writable(shm)) return "";
    if (stat(path_.c_str(), &file) != 0 || !Writable(path_)) return "";
    if (chmod(shm.c_str(), (file.st_mode | S_IWUSR) & 07777) != 0)
        return fmt::format("{} is read-only and cannot be changed", shm);
#endif
    return "";
}

std::string SaveFiles::SetAsideForeign(std::string& error) const {
    std::string moved;
    for (const char* suffix : kSuffixes) {
        const std::string one = SetAsideIfNotAFile(path_ + suffix, error);
        if (!error.empty()) return "";
        if (!one.empty()) moved += (moved.empty() ? "" : ", ") + one;
    }
    return moved;
}

std::string SaveFiles::SetAsideIfNotAFile(const std::string& name, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(name, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) return "";
    const std::string aside =
        AsideName(name, [&ec](const std::string& taken) { return fs::exists(fs::symlink_status(taken, ec)); });
    fs::rename(name, aside, ec);
    if (ec) {
        error = fmt::format("{} is not a file and cannot be moved ({})", name, ec.message());
        return "";
    }
    return fmt::format("{} (not a file) to {}", name, aside);
}

std::string SaveFiles::MoveAside(std::string& error) const {
    std::string aside = AsideName(path_, [](const std::string& taken) { return SaveFiles(taken).AnyExists(); });
    std::error_code ec;
    for (const char* suffix : kSuffixes) {
        const std::string from = path_ + suffix;
        if (fs::exists(from, ec)) fs::rename(from, aside + suffix, ec);
        if (ec) {
            error = ec.message();
            return "";
        }
    }
    return aside;
}

SaveFiles::Image SaveFiles::ReadImage() const {
    Image image;
    bool failed = false;
    image.bytes = ReadAll(path_, failed);
    const std::string wal = ReadAll(path_ + "-wal", failed);
    if (failed) {
        image.error = "the files cannot be read";
        return image;
    }
    const WalScan scan = ScanWal(wal);
    image.skippedWalFrames = scan.skipped;
    const uint32_t pageSize = image.bytes.empty() ? scan.pageSize : DatabasePageSize(image.bytes);
    if (scan.pages != 0 && scan.pageSize == pageSize) {
        image.bytes.resize(std::max(image.bytes.size(), size_t(scan.pages) * pageSize));
        for (const auto& [page, offset] : scan.committed)
            if (page <= scan.pages) image.bytes.replace(size_t(page - 1) * pageSize, pageSize, wal, offset, pageSize);
        image.bytes.resize(size_t(scan.pages) * pageSize);
    }
    // Plain journal format for both versions: SQLite then reads the bytes as they are.
    if (image.bytes.size() >= kHeaderSize) image.bytes[18] = image.bytes[19] = 1;
    return image;
}

SaveFiles::Stamp SaveFiles::Stamped() const {
    Stamp stamp;
    std::error_code ec;
    auto at = [&ec](const std::string& name, std::uintmax_t& size, std::int64_t& written) {
        size = fs::file_size(name, ec);
        if (ec) size = 0;
        const auto time = fs::last_write_time(name, ec);
        written = ec ? 0 : std::int64_t(time.time_since_epoch().count());
    };
    at(path_, stamp.size, stamp.written);
    at(path_ + "-wal", stamp.walSize, stamp.walWritten);
    return stamp;
}

int SaveFiles::SkippedWalFrames() const {
    bool failed = false;
    return ScanWal(ReadAll(path_ + "-wal", failed)).skipped;
}

}  // namespace qt
