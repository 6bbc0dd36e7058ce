// A level file: the game gets a level it can build, whatever the bytes.
#include "fuzz/FuzzInput.h"
#include "scenes/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<PropKind> kinds = {{"crate", "props/crate.svg", {0.7f, 0.7f}},
                                                {"rock", "props/rock.svg", {0.8f, 0.6f}}};
    qt::Log log;
    log.SetEcho(false);
    const LevelSpec level = LoadLevel(qt::fuzz::AsFile(data, size, "level.json"), 1, kinds, log);
    qt::fuzz::CheckOneLineEach(log);
    if (level.path.size() < 2 || level.props.empty()) __builtin_trap();
    for (size_t i = 1; i < level.path.size(); ++i)
        if (!(level.path[i].x > level.path[i - 1].x)) __builtin_trap();
    return 0;
}
