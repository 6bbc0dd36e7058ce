// The command line: what the runtime parses, what the game refuses, and the one-line reasons.
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/core/CommandLine.h"
#include "scenes/GameScenes.h"
#include "tests/TestSupport.h"

namespace {

// One refused command line and its expected reason. The reason is compared whole, so a change of
// wording in the parser or the game's check has to be made here too.
struct BadLine {
    std::vector<std::string> args;
    std::string reason;  // what the one line says, in full
};

// Parse first; a line the runtime takes goes on to the game's own check.
std::string Problem(const std::vector<std::string>& args) {
    qt::ParseResult parsed = qt::ParseCommandLine(args);
    if (!parsed.config) return parsed.error;
    // An empty string means that the game accepts the line, which is how the range test below
    // reads it.
    return GameConfigProblem(*parsed.config);
}

TEST(CommandLine, BadLinesGiveOneLineReasons) {
    // Numbers fail in two ways: 51 is a number outside the range, so its reason gives 1 to 50,
    // while 9999999999 does not fit a 32-bit int and is refused like "two", with no range. Values
    // holding a line break are expected back with the break written as \n, which keeps the reason
    // on one line.
    const BadLine cases[] = {
        {{"--level", "0"}, "--level wants a whole number from 1 to 50, not \"0\""},
        {{"--level", "-3"}, "--level wants a whole number from 1 to 50, not \"-3\""},
        {{"--level", "51"}, "--level wants a whole number from 1 to 50, not \"51\""},
        {{"--car", "7"}, "--car wants a whole number from 1 to 6, not \"7\""},
        {{"--level", "9999999999"}, "--level wants a whole number, not \"9999999999\""},
        {{"--car", "two"}, "--car wants a whole number, not \"two\""},
        {{"--frames"}, "--frames wants a value"},
        {{"--data-dir", "--headless"}, "--data-dir wants a value, not the flag \"--headless\""},
        {{"--input-script", "--frames", "60"}, "--input-script wants a value, not the flag \"--frames\""},
        {{"--level", "--car", "2"}, "--level wants a value, not the flag \"--car\""},
        {{"--ads", "some"}, "--ads wants fill, nofill or fail, not \"some\""},
        {{"--bogus"}, "unknown option \"--bogus\" (try --help)"},
        {{"--scene", "Game\nPlay"}, "--scene wants a scene name, not \"Game\\nPlay\""},
        {{"--ads", "fill\r\nnofill"}, "--ads wants fill, nofill or fail, not \"fill\\r\\nnofill\""},
        {{"--screenshot", "0:first.png"}, "--screenshot wants FRAME:PATH with FRAME from 1, not \"0:first.png\""},
        {{"--screenshot", "-4:x.png"}, "--screenshot wants FRAME:PATH with FRAME from 1, not \"-4:x.png\""},
        {{"--frames", "60", "--screenshot", "61:late.png"},
         "--screenshot 61:late.png comes after the last frame (--frames 60)"},
        {{"--log", "a\nb.log"}, "--log wants a file, not \"a\\nb.log\""},
        {{"--record", ""}, "--record wants a file"},
        {{"--record", "s.txt", "--input-script", "s.txt"}, "--record would write over its own --input-script"},
        {{"--window", "8\n0x6"}, "--window wants WIDTHxHEIGHT (from 160x120), not \"8\\n0x6\""},
        {{"--ads\t", "x"}, "unknown option \"--ads\\t\" (try --help)"},
        {{"--pixel-ratio", "9"}, "--pixel-ratio wants a number from 0.5 to 4, not \"9\""},
        {{"--pixel-ratio", "nan"}, "--pixel-ratio wants a number from 0.5 to 4, not \"nan\""},
        {{"--safe-area", "10,0,10"}, "--safe-area wants L,T,R,B in points (0 to 1000), not \"10,0,10\""},
        {{"--safe-area", "10,0,-1,0"}, "--safe-area wants L,T,R,B in points (0 to 1000), not \"10,0,-1,0\""},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area wants L,T,R,B in points (0 to 1000), not \"1,2,3,4,5\""},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string reason = Problem(c.args);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, TheGameTakesItsWholeRange) {
    // Both ends of each range are taken here; the test above refuses their neighbours, such as
    // levels 0 and 51.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--level", "1", "--car", "1"},
                                                                  {"--level", "50", "--car", "6"},
                                                                  {"--scene", "GamePlay", "--level", "17"}}) {
        EXPECT_EQ(Problem(args), "") << args[1];
    }
    qt::ParseResult parsed =
        qt::ParseCommandLine({"--level", "50", "--car", "6", "--pixel-ratio", "2.625", "--safe-area", "32,0,16.5,8"});
    // The checks below read through the config, so a refused line has to stop the test here.
    ASSERT_TRUE(parsed.config);
    EXPECT_EQ(parsed.config->level, 50);
    EXPECT_EQ(parsed.config->car, 6);
    // 2.625 and 16.5 have exact binary forms, so these floats can be compared for equality.
    EXPECT_EQ(parsed.config->pixelRatio, 2.625f);
    EXPECT_EQ(parsed.config->safeArea, (qt::Insets{32, 0, 16.5f, 8}));
}

// These cases fill the config directly instead of parsing a line, so only the check of the output
// files is under test.
TEST(CommandLine, FilesTheRunWouldLoseAreRefusedBeforeItStarts) {
    qt::test::TempDir dir;
    struct Case {
        qt::EngineConfig config;
        std::string reason;
    };
    // Starts from a default config and lets the case change just the fields it is about, so no
    // other setting can cause the reason.
    auto with = [](auto set) {
        qt::EngineConfig c;
        set(c);
        return c;
    };
    const Case cases[] = {
        {with([&](auto& c) { c.logFile = dir.path(); }), "--log cannot write \"" + dir.path() + "\": Is a directory"},
        {with([&](auto& c) { c.logFile = dir / "none/x.log"; }),
         "--log cannot write \"" + dir / "none/x.log" + "\": No such file or directory"},
        {with([&](auto& c) { c.recordFile = dir / "none/r.txt"; }),
         "--record cannot write \"" + dir / "none/r.txt" + "\": No such file or directory"},
        {with([&](auto& c) {
             c.screenshots = {{5, dir / "none/s.png"}};
         }),
         "--screenshot 5:" + dir / "none/s.png" + " names a folder that does not exist"},
        {with([&](auto& c) {
             // The accepted case: a new log in an existing folder, a screenshot beside it, and a
             // bare file name that has no folder part to look for. The empty reason means nothing
             // is refused.
             c.logFile = dir / "fine.log";
             c.screenshots = {{5, dir / "s.png"}, {6, "here.png"}};
         }),
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qt::CheckOutputFiles(c.config), c.reason);
}

// The game itself: each bad start prints exactly one line and exits with its code.
struct GameRun {
    // The exit code, or -1 when the game did not exit by itself, for example when a signal ended
    // it.
    int code;
    std::vector<std::string> stderrLines;
    std::string out;  // stdout, all of it
};

// Runs the real binary in a child process with its two output streams sent to files in `dataDir`,
// waits for it, then reads the files back. The folder must exist and be writable. A test may use
// the same folder for several runs, one after another.
GameRun RunGame(const std::vector<std::string>& args, const std::string& dataDir) {
    const std::string errors = dataDir + "/stderr.txt";
    const std::string output = dataDir + "/stdout.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // O_TRUNC empties the file first, so lines from an earlier run in the same folder are not
        // counted again.
        dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        // The test's own arguments come after these, so a flag such as --version is not the first
        // one the game reads, and a case may give --data-dir a second time.
        std::vector<std::string> all = {QT_BINARY, "--headless", "--data-dir", dataDir};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(all.size());
        // The pointers lead into the strings of `all`, which must not change or go away before
        // execv; execv also needs the closing null.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(QT_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and 127 is a code that no case expects.
        _exit(127);
    }
    int status = 0;
    // The files are complete only once the child has ended, so the wait comes before the reads.
    waitpid(pid, &status, 0);
    GameRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, qt::test::ReadFile(output)};
    std::istringstream text(qt::test::ReadFile(errors));
    // getline drops the line break, so "reason\n" counts as one line and an empty file as none.
    for (std::string line; std::getline(text, line);) run.stderrLines.push_back(line);
    return run;
}

TEST(CommandLine, TheGameSaysWhatIsWrongInOneLine) {
    qt::test::TempDir dir;
    // The button never appears, so the wait gives up after its 30 frames, on frame 31, well before
    // the run's 200 frames are over.
    qt::test::WriteFile(dir / "never.txt", "wait-shown NoSuchButton timeout 30\n");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string line;  // what stderr holds, all of it, or its start when it ends in "..."
    } cases[] = {
        {{"--scene", "Main\nMenu"}, 2, "quarrytrek: --scene wants a scene name, not \"Main\\nMenu\""},
        {{"--scene", "Nowhere"}, 2, "quarrytrek: no scene named \"Nowhere\" (scenes: Demo, GamePlay, MainMenu, ..."},
        {{"--input-script", dir.path()}, 2, "quarrytrek: input script \"" + dir.path() + "\" is a folder, not a file"},
        {{"--input-script", "/dev/zero"}, 2, "quarrytrek: input script \"/dev/zero\" is not a regular file"},
        {{"--data-dir", "--frames", "1"}, 2, "quarrytrek: --data-dir wants a value, not the flag \"--frames\""},
        {{"--log", dir.path()}, 2, "quarrytrek: --log cannot write \"" + dir.path() + "\": Is a directory"},
        {{"--screenshot", "0:x.png"},
         2,
         "quarrytrek: --screenshot wants FRAME:PATH with FRAME from 1, not \"0:x.png\""},
        {{"--level", "51"}, 2, "quarrytrek: --level wants a whole number from 1 to 50, not \"51\""},
        {{"--scene", "MainMenu", "--frames", "200", "--input-script", dir / "never.txt"},
         3,
         "quarrytrek: input script line 1: \"NoSuchButton\" was not shown within 30 frames (frame 31, scene "
         "\"MainMenu\")"},
    };
    for (const auto& c : cases) {
        GameRun run = RunGame(c.args, dir.path());
        EXPECT_EQ(run.code, c.code) << c.line;
        // Must hold before stderrLines[0] is read: a silent run would leave the list empty.
        ASSERT_EQ(run.stderrLines.size(), 1u) << c.line;
        // An expected line ending in "..." is compared without those three characters and against
        // the same length of the real line: "abc..." asks only that the line start with "abc". The
        // scene list uses this, so the names after the first three are left open.
        const bool start = c.line.ends_with("...");
        EXPECT_EQ(start ? run.stderrLines[0].substr(0, c.line.size() - 3) : run.stderrLines[0],
                  start ? c.line.substr(0, c.line.size() - 3) : c.line);
    }
}

// --help and --version answer on stdout and start nothing; the first of them wins, and a bad
// flag before them is still refused.
TEST(CommandLine, HelpAndVersionAnswerAndExit) {
    qt::test::TempDir dir;
    // The full help text comes from the function itself, so the cases check that the game prints
    // it unchanged, not how it is worded.
    const std::string help = qt::HelpText();
    const struct {
        std::vector<std::string> args;
        int code;
        std::string out;
    } cases[] = {
        {{"--version"}, 0, "quarrytrek " QT_VERSION "\n"},
        {{"--level", "3", "--version", "--help"}, 0, "quarrytrek " QT_VERSION "\n"},
        {{"--help"}, 0, help},
        {{"-h", "--bogus"}, 0, help},
        {{"--frames", "5", "--help", "--version"}, 0, help},
        {{"--bogus", "--version"}, 2, ""},
        {{"--version=2"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        GameRun run = RunGame(c.args, dir.path());
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        // An answered flag leaves stderr empty, while a refused line puts its single reason there
        // and nothing on stdout.
        EXPECT_EQ(run.stderrLines.size(), c.code == 0 ? 0u : 1u);
    }
}

// Every flag the help names is one the parser takes, and it names each of them with its meaning.
TEST(CommandLine, HelpNamesEveryFlag) {
    const std::string help = qt::HelpText();
    // The flag list starts after the first blank line that is followed by an indented one. Adding
    // 2 skips both line breaks but keeps the indent, which the loop looks for.
    std::istringstream lines(help.substr(help.find("\n\n  ") + 2));
    int named = 0;
    // The list ends at the first line that does not start with two spaces and "--", so a flag
    // placed after such a line would not be checked here.
    for (std::string line; std::getline(lines, line) && line.starts_with("  --");) {
        std::istringstream words(line);
        std::string flag, value;
        words >> flag >> value;
        SCOPED_TRACE(line);
        // The flag is parsed without its value. One that needs a value then fails with "wants a
        // value", which is fine here; only "unknown option" shows that the parser does not know
        // it.
        const std::string error = qt::ParseCommandLine({flag}).error;
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
        EXPECT_FALSE(value.empty()) << "a flag without its meaning";
        EXPECT_NE(qt::UsageText().find(flag), std::string::npos) << "the usage lines leave it out";
        ++named;
    }
    // If the help's layout changed so that the loop stopped at once, the checks inside it would
    // pass by never running; this count catches that.
    EXPECT_GT(named, 0);
    // The space after the name makes the match whole, so a longer flag that merely begins the same
    // way does not count.
    for (const char* flag : {"--headless", "--data-dir", "--screenshot", "--safe-area", "--version", "--help"})
        EXPECT_NE(help.find(std::string("  ") + flag + " "), std::string::npos) << flag;
}

}  // namespace
