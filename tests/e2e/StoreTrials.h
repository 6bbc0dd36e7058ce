#pragma once
// The short game's save put through a failing disk: stopped after each change the store makes to
// the files (what a kill at that moment leaves), cut off by a power cut there (unsynced changes
// lost, torn or landed out of order), or with the disk failing from a given change on.
// Each trial says what was lost ("" when nothing was); the tests and scripts/soak run them.
#include <cstdio>
#include <filesystem>
#include <set>

#include "tests/FaultyDisk.h"
#include "tests/e2e/ShortGame.h"

namespace qt::test {

struct StoreTrials {
    struct Reopened {
        Pairs save;
        std::vector<std::string> warnings;
        bool persistent = false;
        bool movedAside = false;
    };

    static Reopened Reopen(const std::string& dir) {
        Log log;
        log.SetEcho(false);
        Reopened r;
        {
            Store store(log, dir);
            r.save = store.AllSorted();
            r.persistent = store.IsPersistent();
        }
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Warning) r.warnings.push_back(e.text);
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            r.movedAside = r.movedAside || entry.path().filename().string().find(".broken-") != std::string::npos;
        return r;
    }

    // "" when a reopened save is one the game passes through, opened for writing, nothing set
    // aside, and at most the one line about a write that never finished.
    static std::string Judge(const Reopened& r) {
        if (std::string why = ShortGame::Inconsistency(r.save); !why.empty()) return why;
        if (!r.persistent) return "the reopened save cannot be written";
        if (r.movedAside) return "the save was moved aside" + (r.warnings.empty() ? "" : ": " + r.warnings[0]);
        if (r.warnings.size() > 1) return "more than one warning: " + r.warnings[1];
        if (!r.warnings.empty() && r.warnings[0].find("never finished") == std::string::npos) return r.warnings[0];
        return "";
    }

    struct Stops {
        int tried = 0;
        std::vector<std::string> lost;  // "after change N: why"
        std::set<std::string> milestones;  // what the stopped saves showed
        std::vector<int> commits;  // the changes that were commits (syncs of the -wal)
        Pairs end;
    };

    // One game, with the files copied after every change; each copy reopened and judged.
    static Stops StopAfterEveryChange() {
        namespace fs = std::filesystem;
        FaultyDisk::Install();
        FaultyDisk::Heal();  // changes count from this game's first
        TempDir dir, shots;
        Stops stops;
        std::vector<std::string> copies;
        FaultyDisk::AfterEachChange([&](int n, const char* what, const std::string& path) {
            if (std::string(what) == "sync" && path.ends_with("-wal")) stops.commits.push_back(n);
            copies.push_back(shots / std::to_string(n));
            fs::create_directories(copies.back());
            for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm", "progress.db-journal"})
                if (fs::exists(dir / name)) fs::copy_file(dir / name, copies.back() + "/" + name);
        });
        stops.end = ShortGame::Play(dir.path());
        FaultyDisk::Heal();
        for (const std::string& copy : copies) {
            ++stops.tried;
            const Reopened r = Reopen(copy);
            if (std::string why = Judge(r); !why.empty())
                stops.lost.push_back("after change " + fs::path(copy).filename().string() + ": " + why);
            stops.milestones.insert(ShortGame::Milestone(r.save));
        }
        return stops;
    }

    struct Cuts {
        int tried = 0;
        std::vector<std::string> lost;  // "torn after change N (seed S): why"
    };

    // One game with what the disk held after every change; each moment cut every way
    // (`variants` times each for the random ones), reopened and judged: a state the game passes
    // through, nothing set aside, at most the last commit lost, and none whose sync returned.
    static Cuts PowerCutAfterEveryChange(int variants, std::uint32_t firstSeed = 1) {
        using Cut = FaultyDisk::Cut;
        FaultyDisk::Install();
        FaultyDisk::Heal();
        TempDir dir;
        std::vector<FaultyDisk::Moment> moments;
        std::vector<bool> walSynced;  // by moment: whether it was a sync of the -wal
        FaultyDisk::AfterEachChange([&](int, const char* what, const std::string& path) {
            moments.push_back(FaultyDisk::Now());
            walSynced.push_back(std::string(what) == "sync" && path.ends_with("-wal"));
        });
        ShortGame::Play(dir.path());
        FaultyDisk::Heal();
        const auto reopenCut = [](const FaultyDisk::Moment& moment, Cut cut, std::uint32_t seed) {
            TempDir image;
            FaultyDisk::WriteAfterCut(moment, cut, seed, image.path());
            return Reopen(image.path());
        };
        // The saves a kill leaves, in the order the game committed them; by moment, the last of
        // them and the last one whose -wal sync had returned.
        std::vector<Pairs> committed;
        std::vector<size_t> killedAt, syncedAt;
        for (size_t m = 0; m < moments.size(); ++m) {
            const Pairs save = reopenCut(moments[m], Cut::Kept, 0).save;
            if (committed.empty() || committed.back() != save) committed.push_back(save);
            killedAt.push_back(committed.size() - 1);
            syncedAt.push_back(walSynced[m] ? killedAt[m] : (m > 0 ? syncedAt[m - 1] : 0));
        }
        Cuts cuts;
        static const std::pair<Cut, const char*> kCuts[] = {
            {Cut::Lost, "unsynced lost"}, {Cut::Torn, "torn"}, {Cut::Reordered, "reordered"}};
        for (size_t m = 0; m < moments.size(); ++m) {
            for (const auto& [cut, name] : kCuts) {
                for (int v = 0; v < (cut == Cut::Lost ? 1 : variants); ++v) {
                    const std::uint32_t seed = firstSeed + std::uint32_t(m * 1000 + size_t(v));
                    const Reopened r = reopenCut(moments[m], cut, seed);
                    ++cuts.tried;
                    const auto end = committed.begin() + std::ptrdiff_t(killedAt[m]) + 1;
                    const size_t at = size_t(std::find(committed.begin(), end, r.save) - committed.begin());
                    const auto shows = [&](size_t was) {
                        return "the save shows \"" + ShortGame::Milestone(r.save) + "\" where \"" +
                               ShortGame::Milestone(committed[was]) + "\" was committed";
                    };
                    std::string why = Judge(r);
                    if (why.empty() && at > killedAt[m]) why = "a save no kill leaves";
                    if (why.empty() && at + 1 < killedAt[m])
                        why = "more than the last commit lost: " + shows(killedAt[m]);
                    if (why.empty() && at < syncedAt[m])
                        why = "a commit lost after its sync returned: " + shows(syncedAt[m]);
                    if (!why.empty())
                        cuts.lost.push_back(std::string(name) + " after change " + std::to_string(m + 1) + " (seed " +
                                            std::to_string(seed) + "): " + why);
                }
            }
        }
        return cuts;
    }

    // The game on a disk that fails from change `at` on: it plays on with everything in memory
    // (as the fault-free game ends: `expected`), tells the player once, and the save reopened on
    // a healed disk is consistent. "" when all of that held.
    static std::string FailFrom(int at, FaultyDisk::Fault fault, const Pairs& expected) {
        FaultyDisk::Install();
        FaultyDisk::Heal();
        TempDir dir;
        FaultyDisk::FailFrom(at, fault);
        std::vector<std::string> notices;
        size_t storeWarnings = 0;
        bool persistent = true;
        const Pairs end = ShortGame::Play(dir.path(), [&](Engine& engine) {
            persistent = engine.store().IsPersistent();
            notices = engine.notice().Shown();
            storeWarnings = 0;
            for (const LogEntry& e : engine.log().Entries())
                storeWarnings += e.level == LogLevel::Warning && e.text.starts_with("store: ");
        });
        FaultyDisk::Heal();
        if (end != expected) return "the game did not keep its progress in memory";
        Reopened r = Reopen(dir.path());
        // A store still writing at the end lost nothing (a flush that failed leaves all in the WAL).
        if (persistent) return notices.empty() && r.save == expected ? "" : "a store still writing lost progress";
        if (notices.size() != 1 || !notices[0].starts_with("Progress can't be saved"))
            return "the player was told " + std::to_string(notices.size()) + " times";
        if (storeWarnings != 1) return std::to_string(storeWarnings) + " store warnings";
        r.warnings.clear();  // a failed commit may leave an unfinished frame, said once
        return Judge(r);
    }
};

}  // namespace qt::test
