// The command line: what the runtime parses, what the game refuses, and the one-line reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/CommandLine.h"
#include "scenes/GameScenes.h"

namespace {

struct BadLine {
    std::vector<std::string> args;
    std::string reason;  // what the one line says, in full
};

// Parse first; a line the runtime takes goes on to the game's own check.
std::string Problem(const std::vector<std::string>& args) {
    qt::ParseResult parsed = qt::ParseCommandLine(args);
    if (!parsed.config) return parsed.error;
    return GameConfigProblem(*parsed.config);
}

TEST(CommandLine, BadLinesGiveOneLineReasons) {
    const BadLine cases[] = {
        {{"--level", "0"}, "--level wants a whole number from 1 to 50, not \"0\""},
        {{"--level", "-3"}, "--level wants a whole number from 1 to 50, not \"-3\""},
        {{"--level", "51"}, "--level wants a whole number from 1 to 50, not \"51\""},
        {{"--car", "7"}, "--car wants a whole number from 1 to 6, not \"7\""},
        {{"--level", "9999999999"}, "--level wants a whole number, not \"9999999999\""},
        {{"--car", "two"}, "--car wants a whole number, not \"two\""},
        {{"--frames"}, "--frames wants a value"},
        {{"--ads", "some"}, "--ads wants fill, nofill or fail, not \"some\""},
        {{"--bogus"}, "unknown option \"--bogus\" (try --help)"},
        {{"--window", "8\n0x6"}, "--window wants WIDTHxHEIGHT (from 160x120), not \"8\\n0x6\""},
        {{"--ads\t", "x"}, "unknown option \"--ads\\t\" (try --help)"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string reason = Problem(c.args);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, TheGameTakesItsWholeRange) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--level", "1", "--car", "1"}, {"--level", "50", "--car", "6"}, {"--scene", "GamePlay", "--level", "17"}}) {
        EXPECT_EQ(Problem(args), "") << args[1];
    }
    qt::ParseResult parsed = qt::ParseCommandLine({"--level", "50", "--car", "6"});
    ASSERT_TRUE(parsed.config);
    EXPECT_EQ(parsed.config->level, 50);
    EXPECT_EQ(parsed.config->car, 6);
}

}  // namespace
