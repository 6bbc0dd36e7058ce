#include "scenes/GameplaySettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/Assets.h"
#include "runtime/Log.h"

GameplaySettings LoadGameplaySettings(const std::string& path, qt::Log& log) {
    GameplaySettings s;
    try {
        std::string error;
        std::optional<std::string> text = qt::Assets::ReadText(path, error);
        if (!text) throw std::runtime_error(error);
        nlohmann::json j = nlohmann::json::parse(*text);
        s.maxStretch = j.value("maxStretch", s.maxStretch);
        s.multi = j.value("multi", s.multi);
        if (j.contains("catapultOffsets")) {
            auto o = j.at("catapultOffsets");
            s.catapultOffsets = {o.at(0).get<float>(), o.at(1).get<float>(), o.at(2).get<float>()};
        }
        s.springHz = j.value("springHz", s.springHz);
        s.springDamping = j.value("springDamping", s.springDamping);
        s.stoneRadius = j.value("stoneRadius", s.stoneRadius);
        s.stoneMass = j.value("stoneMass", s.stoneMass);
        s.bombRadius = j.value("bombRadius", s.bombRadius);
        s.blastRadius = j.value("blastRadius", s.blastRadius);
        s.BombCounterFillValue = j.value("BombCounterFillValue", s.BombCounterFillValue);
        if (j.contains("StoneSoundEffect"))
            for (size_t i = 0; i < 2; ++i) s.StoneSoundEffect[i] = j.at("StoneSoundEffect").at(i).get<std::string>();
        s.shakeing = j.value("shakeing", s.shakeing);
        if (j.contains("followOffset")) {
            auto o = j.at("followOffset");
            s.followOffset = {o.at(0).get<float>(), o.at(1).get<float>(), o.at(2).get<float>()};
        }
        s.cameraSize = j.value("cameraSize", s.cameraSize);
        s.stratCountDown = j.value("stratCountDown", s.stratCountDown);
        if (s.BombCounterFillValue < 1) throw std::runtime_error("BombCounterFillValue must be at least 1");
    } catch (const std::exception& e) {
        log.Error("gameplay settings " + path + " are broken (" + e.what() + "); using the defaults");
        return GameplaySettings{};
    }
    return s;
}
