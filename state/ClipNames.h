#pragma once
// The names of the game's sounds (what SoundManagerScript::PlayAudioClip and MakeGameClip take)
// and of the animation clips that components play by name. The scenes make them under these
// names and the components ask for them by these names, so a misspelt name does not compile.
// Plain C strings: they pass as std::string and std::string_view alike.

namespace Sounds {

inline constexpr const char* buttonClick = "buttonClick";
inline constexpr const char* mainmenu = "mainmenu";
inline constexpr const char* gameplayMusic = "gameplayMusic";
inline constexpr const char* levelComplete = "levelComplete";
inline constexpr const char* levelFailed = "levelFailed";
inline constexpr const char* BombHit = "BombHit";
inline constexpr const char* BarrelBreakingSound = "BarrelBreakingSound";
inline constexpr const char* CarCrashSound = "CarCrashSound";
inline constexpr const char* GroundHitSound = "GroundHitSound";
inline constexpr const char* ThrowingSound = "ThrowingSound";
inline constexpr const char* CarSound = "CarSound";
inline constexpr const char* StoneHitProp = "StoneHitProp";
inline constexpr const char* splash = "splash";
inline constexpr const char* timerWarning = "timerWarning";
inline constexpr const char* successfullyPurchased = "successfullyPurchased";
inline constexpr const char* hammerHit = "hammerHit";
inline constexpr const char* starEarned = "starEarned";  // one per star on the results, each a step higher

}  // namespace Sounds

namespace Clips {

inline constexpr const char* OpenLevelBar = "OpenLevelBar";  // the level bar pops up
inline constexpr const char* CloseLevelBar = "CloseLevelBar";
inline constexpr const char* TapLeftAnimation = "TapLeftAnimation";  // the hammer's swings
inline constexpr const char* TapRightAnimation = "TapRightAnimation";

}  // namespace Clips
