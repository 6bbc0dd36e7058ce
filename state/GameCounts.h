#pragma once
// The game's fixed sizes: how many levels and cars there are and how the level board pages.
// Level and car numbers run from 1 to these counts.
namespace GameCounts {

inline constexpr int levels = 50;
inline constexpr int cars = 6;
inline constexpr int levelsPerPage = 20;  // 5 x 4 tiles: pages of 20, 20 and 10
inline constexpr float pageWidth = 1000;  // canvas units between two pages of the board

}  // namespace GameCounts
