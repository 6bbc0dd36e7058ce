// A command line (words split at NUL bytes): a config or a one-line reason.
#include "fuzz/FuzzInput.h"
#include "runtime/core/CommandLine.h"
#include "scenes/GameScenes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    const qt::ParseResult result = qt::ParseCommandLine(args);
    if (result.config && GameConfigProblem(*result.config).find('\n') != std::string::npos) __builtin_trap();
    if (!result.config && !result.help && (result.error.empty() || result.error.find('\n') != std::string::npos))
        __builtin_trap();
    return 0;
}
