#pragma once
// The tags that scenes put on objects and that components test in their physics handlers.
// Every writer and reader names its tag from here, so a misspelt tag does not compile.
// Plain C strings: they pass as std::string and std::string_view alike.

namespace Tags {

inline constexpr const char* Path = "Path";  // the mountain path (and the demo's road)
inline constexpr const char* Prop = "Prop";  // a breakable prop on the path
inline constexpr const char* Rock = "Rock";  // stones, bombs and the rock-smash rocks
inline constexpr const char* Cars = "Cars";  // the car's body and wheel colliders
inline constexpr const char* Base = "Base";  // the ground under the hammer
inline constexpr const char* SoundManager = "soundmanager";

}  // namespace Tags
