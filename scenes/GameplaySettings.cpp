/*
 * Loads the gameplay tuning from a JSON file over the defaults that a fresh GameplaySettings
 * carries. LoadGameplaySettings reads and parses the text, then lets ReadSettings overwrite the
 * fields key by key. If there is no JSON object to read, it logs one error and returns the
 * untouched defaults, so the caller gets a usable result either way.
 */
#include "scenes/GameplaySettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"
#include "runtime/core/Log.h"

namespace {

using Need = qt::DataReader::Need;

// Each value that is wrong keeps its default, with one line saying so; a missing one keeps it quietly.
void ReadSettings(const qt::DataReader& j, GameplaySettings& s) {
    // The two numbers after a field bound what is accepted: a maxStretch of 12, above 10, leaves
    // the default standing.
    j.At("maxStretch", Need::Optional).Number(s.maxStretch, 0.2, 10);
    j.At("multi", Need::Optional).Number(s.multi, 0.1, 10);
    j.At("catapultOffsets", Need::Optional).Point(s.catapultOffsets, glm::vec3(-5), glm::vec3(5));
    j.At("springHz", Need::Optional).Number(s.springHz, 0.1, 60);
    j.At("springDamping", Need::Optional).Number(s.springDamping, 0, 10);
    j.At("stoneRadius", Need::Optional).Number(s.stoneRadius, 0.05, 1);
    j.At("stoneMass", Need::Optional).Number(s.stoneMass, 0.05, 100);
    j.At("bombRadius", Need::Optional).Number(s.bombRadius, 0.05, 1);
    j.At("blastRadius", Need::Optional).Number(s.blastRadius, 0.1, 20);
    j.At("BombCounterFillValue", Need::Optional).Integer(s.BombCounterFillValue, 1, 100);
    const qt::DataReader sounds = j.At("StoneSoundEffect", Need::Optional);
    // The pair is taken whole: the loop runs only for a list of exactly two entries.
    if (sounds.Present() && sounds.List(2, 2, "the default sounds") == 2)
        for (size_t i = 0; i < 2; ++i) sounds.At(i).Text(s.StoneSoundEffect[i], 40);
    j.At("shakeing", Need::Optional).Number(s.shakeing, 0, 5);
    j.At("followOffset", Need::Optional).Point(s.followOffset, glm::vec3(-50), glm::vec3(50));
    j.At("cameraSize", Need::Optional).Number(s.cameraSize, 1, 50);
    j.At("stratCountDown", Need::Optional).Flag(s.stratCountDown);
}

}  // namespace

GameplaySettings LoadGameplaySettings(const std::string& path, qt::Log& log) {
    GameplaySettings s;
    std::string error;
    const std::optional<std::string> text = qt::Assets::ReadText(path, error);
    // The final false turns parse exceptions off, so malformed text gives a discarded value, which
    // the is_object() test below catches.
    const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || !j.is_object()) {
        log.Error("gameplay settings " + qt::Assets::PathOf(path) + (text ? " are not a JSON object" : ": " + error) +
                  "; using the defaults");
        return s;
    }
    ReadSettings(qt::DataReader(j, qt::Assets::PathOf(path), &log), s);
    return s;
}
