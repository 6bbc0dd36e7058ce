#pragma once
// Object templates of the gameplay scene: the stone, the bomb with its blast area, and the
// impact, break and celebration effects.
#include <cstdint>
#include <string>

#include "runtime/core/Scene.h"
#include "runtime/render/Sprite.h"
#include "scenes/GameplaySettings.h"

namespace templates {

// Sorting layers, back to front.
inline constexpr const char* kBackground = "BackGround";
inline constexpr const char* kMiddle = "Middle";
inline constexpr const char* kForeground = "ForeGround";
inline constexpr const char* kFront = "Front";

// The car's colliders and the stones share a negative collision group, so they never touch:
// a stone never hits the car that carries it, nor another stone.
inline constexpr int kCarGroup = -1;

// Collision layers beside the default one: the road is also ground, and a broken prop's
// pieces meet the ground alone, never the car, the stones, the props or the triggers.
inline constexpr std::uint16_t kGroundLayer = 0x0002;
inline constexpr std::uint16_t kDebrisLayer = 0x0004;

// A sprite from assets/sprites drawn worldWidth metres wide, whatever its pixel size; a tint is
// rasterised into its pixels.
qt::SpritePtr SizedSprite(qt::Scene& scene, const std::string& path, float worldWidth,
                          qt::Color tint = qt::Color::White());

qt::ObjectTemplate ImpactEffect();
qt::ObjectTemplate BreakEffect(qt::Color tint);
qt::ObjectTemplate CrashEffect();
qt::ObjectTemplate BlastEffect();
qt::ObjectTemplate ConfettiRain(float width);
qt::ObjectTemplate StarFountain();
qt::ObjectTemplate Stone(const GameplaySettings& settings);
qt::ObjectTemplate Bomb(const GameplaySettings& settings);

}  // namespace templates
