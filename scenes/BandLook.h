#pragma once
// How each band of levels looks around its road: the season and the hour of the sky, the
// far range and the hills, the trees and bushes, the sun or the moon, the clouds and the
// props' light. One table, assets/config/bands.json, read once; a broken file gives one
// clear line and the plain look for every level.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"

namespace qt {
class Log;
}

struct BandLook {
    std::string name = "plain";
    int first = 1, last = 1;  // the levels of the band, both included
    qt::Color skyTop{0, 0, 0, 0};  // blends down to the level's own sky; clear: one colour
    qt::Color glow{0, 0, 0, 0};  // rises from the horizon and fades out; clear: none
    qt::Color mountainsFar = qt::Color::White();  // tints (they multiply the picture)
    std::string hills = "scenery/mountains_near.svg";
    qt::Color hillsTint = qt::Color::White();
    qt::Color grass{0, 0, 0, 0};  // the turf under the road; clear: none
    std::vector<std::string> trees{"scenery/tree_pine.svg"};
    std::string bush = "scenery/bush.svg";
    float treeShare = 0.6f;  // of the spots beside the road, those with a tree
    qt::Color sceneryTint = qt::Color::White();  // trees and bushes
    std::string sun = "scenery/sun.svg";
    glm::vec2 sunAt{6.5f, 3.2f};  // from the view's centre, metres
    float sunSize = 1.8f;
    qt::Color sunTint = qt::Color::White();
    qt::Color cloudTint = qt::Color::White();
    bool stars = false;
    qt::Color propTint = qt::Color::White();
};

class BandTable {
public:
    // The band that holds the level; the plain look when none does.
    const BandLook& ForLevel(int number) const;
    const std::vector<BandLook>& bands() const { return bands_; }

    // `path` is an asset name ("config/bands.json") or an absolute file. The bands must cover
    // levels 1 to `levels` once each; otherwise, as for any wrong value, the table is empty.
    static BandTable Load(const std::string& path, int levels, qt::Log& log);

private:
    std::vector<BandLook> bands_;
};
