#pragma once
// The names the game's scenes are registered and loaded by.
// Plain C strings: they pass as std::string and std::string_view alike.

namespace SceneNames {

inline constexpr const char* Splash = "Splash";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* GamePlay = "GamePlay";
inline constexpr const char* RockSmash = "RockSmash";

}  // namespace SceneNames
