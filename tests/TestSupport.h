#pragma once
// Shared test helpers: a headless engine on a fresh temporary data folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/engine/Engine.h"

namespace qt::test {

// A temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarrytrek-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Whole files as bytes, for tests that damage or read back what the game writes.
inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // NOLINTNEXTLINE(modernize-return-braced-init-list): braces would ask for a list of chars
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Valid JSON of every shape but the object a data file is: each loader refuses it in one line.
inline constexpr const char* kJsonNotAnObject[] = {"[]", "[1,2]", "null", "5", "\"text\"", "true"};

inline EngineConfig HeadlessConfig(const std::string& dataDir) {
    EngineConfig config;
    config.headless = true;
    config.dataDir = dataDir;
    return config;
}

// Headless tests draw only the frames that are looked at (a screenshot, a PixelProbe), which
// makes the suite several times faster; one that wants the drawing code run on every frame
// asks for EveryFrame.
enum class Drawing { WhenLookedAt, EveryFrame };

// A headless engine with its own data folder.
struct TestEngine {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    explicit TestEngine(EngineConfig config = {}, Drawing drawing = Drawing::WhenLookedAt) {
        config.headless = true;
        config.skipRender = drawing == Drawing::WhenLookedAt;
        if (!config.dataDir) config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        engine->log().SetEcho(false);
    }
    Engine* operator->() { return engine.get(); }
    Scene& scene() { return engine->scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    // Runs frames until the scaled game clock has advanced by at least `seconds`.
    void Seconds(double seconds) {
        double end = engine->time().time + seconds;
        int still = 0;  // frames in a row the clock stood (a pause, a panel, an ad card)
        while (engine->time().time < end - 1e-9) {
            double before = engine->time().time;
            engine->Frame();
            still = engine->time().time > before ? 0 : still + 1;
            if (still > 600) {
                // A stuck level fails the test at once instead of hanging it.
                throw std::runtime_error("the game clock stands: 600 frames went by without game time");
            }
        }
    }
};

}  // namespace qt::test
