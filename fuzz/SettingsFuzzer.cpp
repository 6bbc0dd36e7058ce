// The settings files (gameplay, ad network, store): values in range, one line each.
#include "fuzz/FuzzInput.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "scenes/GameplaySettings.h"
#include "state/StoreSettings.h"

// Passes the same bytes through one file to three settings loaders, and traps when a checked value
// leaves its range or a message contains a line break.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qt::Log log;
    log.SetEcho(false);
    const std::string path = qt::fuzz::AsFile(data, size, "settings.json");
    const GameplaySettings s = LoadGameplaySettings(path, log);
    // Negating the whole condition makes a NaN trap too, since comparisons with it are false.
    if (!(s.cameraSize >= 1 && s.cameraSize <= 50 && s.maxStretch >= 0.2f)) __builtin_trap();
    const qt::SimulatedAdNetwork::Settings ads = qt::SimulatedAdNetwork::LoadSettings(path, log);
    if (!(ads.loadSeconds >= 0 && ads.loadSeconds <= 60)) __builtin_trap();
    if (StoreSettings::Load(path).problem.find('\n') != std::string::npos) __builtin_trap();
    qt::fuzz::CheckOneLineEach(log);
    return 0;
}
