#pragma once
// The keys of the saved progress. Every reader and writer of the store names its key from here,
// so a key is spelled once; the texts are what existing saves hold and never change.
#include <string>

namespace PersistentKeys {

inline constexpr const char* initialvalue = "initialvalue";  // 1 once the first-run values are written
inline constexpr const char* xplevel = "xplevel";
inline constexpr const char* unlockLevelNo = "unlockLevelNo";  // highest unlocked level, from 1
inline constexpr const char* steeringmode = "steeringmode";  // a string
inline constexpr const char* ShowTutorial = "ShowTutorial";
inline constexpr const char* LastSelectedHammer = "LastSelectedHammer";
inline constexpr const char* cash = "cash";
inline constexpr const char* car = "car";  // prefix of the owned-car keys; see CarKey
inline constexpr const char* rateus = "rateus";  // 1 ask at each completed level, 3 the player said yes
inline constexpr const char* isAdsRemove = "isAdsRemove";
inline constexpr const char* selectedCar = "selectedCar";  // the car the player drives, from 1
inline constexpr const char* stars = "stars";  // prefix of the best-stars keys; see StarsKey

inline constexpr int maxStars = 3;  // the most a level can earn

// The owned-car key of the car at `index` in the car selection (from 0): "car0" to "car5".
inline std::string CarKey(int index) { return car + std::to_string(index); }

// The best stars (0 to maxStars) earned on `level` (from 1): "stars1" to "stars50".
inline std::string StarsKey(int level) { return stars + std::to_string(level); }

}  // namespace PersistentKeys
