// The store's long runs (scripts/soak): the short game killed for real after every change it
// makes to the disk, cut off by a power cut there many ways, failing from every change on, and
// on a full tmpfs. Each prints its figures: tried, survived, lost.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/StoreTrials.h"

namespace {

using namespace qt::test;
namespace fs = std::filesystem;

constexpr int kKilled = 77;

struct Figures {
    explicit Figures(const char* what) : name(what) {}
    const char* name;
    int tried = 0;
    std::vector<std::string> lost;
    void Add(const std::string& why, const std::string& which) {
        ++tried;
        if (!why.empty()) lost.push_back(which + ": " + why);
    }
    ~Figures() {
        std::printf("store soak: %s: tried %d, survived %d, lost %zu\n", name, tried, tried - int(lost.size()),
                    lost.size());
        for (const std::string& why : lost) std::printf("  lost %s\n", why.c_str());
        EXPECT_TRUE(lost.empty()) << name;
    }
};

// The game in a child process, killed (SIGKILL, by itself) right after change `at`.
// True when the kill came before the game ended.
bool KilledAfter(int at, const std::string& dir) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        FaultyDisk::Install();
        FaultyDisk::Heal();  // count from this game's first change
        FaultyDisk::AfterEachChange([at](int n, const char*, const std::string&) {
            if (n == at) kill(getpid(), SIGKILL);
        });
        ShortGame::Play(dir);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game crashed, status " << status;
    return false;
}

TEST(StoreSoak, KilledAfterEveryChange) {
    const StoreTrials::Stops copies = StoreTrials::StopAfterEveryChange();
    Figures copied{"stopped after every change (files copied at that moment)"};
    copied.tried = copies.tried;
    copied.lost = copies.lost;
    Figures killed{"killed after every change (fork and SIGKILL)"};
    for (int at = 1;; ++at) {
        TempDir dir;
        if (!KilledAfter(at, dir.path())) break;
        killed.Add(StoreTrials::Judge(StoreTrials::Reopen(dir.path())), "after change " + std::to_string(at));
    }
}

// Every moment cut with its unsynced writes lost, and 100 times each torn and reordered.
TEST(StoreSoak, PowerCutAfterEveryChange) {
    const StoreTrials::Cuts cuts = StoreTrials::PowerCutAfterEveryChange(100, 7001);
    Figures figures{"power cut after every change (unsynced lost, torn, reordered)"};
    figures.tried = cuts.tried;
    figures.lost = cuts.lost;
}

TEST(StoreSoak, FailingFromEveryChange) {
    const StoreTrials::Stops run = StoreTrials::StopAfterEveryChange();
    for (const auto fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
        Figures figures{fault == FaultyDisk::Fault::Full ? "disk full from every change"
                                                         : "I/O error from every change"};
        for (int at = 1; at <= run.tried + 1; ++at)
            figures.Add(StoreTrials::FailFrom(at, fault, run.end), "from change " + std::to_string(at));
    }
}

// A real full device: a small tmpfs, filled to leave a little more room each time.
TEST(StoreSoak, OnAFullTmpfs) {
    TempDir mountPoint;
    if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
        std::printf("store soak: full tmpfs: skipped (cannot mount a tmpfs here: %s)\n", std::strerror(errno));
        GTEST_SKIP();
    }
    const StoreTrials::Stops run = StoreTrials::StopAfterEveryChange();
    {
        Figures figures{"on a full tmpfs"};
        for (int room = 0; room <= 96 * 1024; room += 4096) {
            const std::string dir = mountPoint / "data";
            fs::create_directories(dir);
            {
                std::ofstream filler(mountPoint / "filler", std::ios::binary);
                const std::string block(4096, 'x');
                while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
            }
            fs::resize_file(mountPoint / "filler",
                            std::max<std::uintmax_t>(0, fs::file_size(mountPoint / "filler") - std::uintmax_t(room)));
            const Pairs end = ShortGame::Play(dir);
            fs::remove(mountPoint / "filler");  // room again, as when the player has cleared some
            StoreTrials::Reopened r = StoreTrials::Reopen(dir);
            r.warnings.clear();
            std::string why = end != run.end ? "the game did not keep its progress in memory" : StoreTrials::Judge(r);
            figures.Add(why, std::to_string(room / 1024) + " KiB free");
            fs::remove_all(dir);
        }
    }
    umount(mountPoint.path().c_str());
}

}  // namespace
