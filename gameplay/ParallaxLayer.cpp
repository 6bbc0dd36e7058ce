#include "gameplay/ParallaxLayer.h"

#include <cmath>

void ParallaxLayer::LateUpdate() {
    if (!viewer) return;
    glm::vec3 eye = viewer->transform().Position();
    glm::vec3 p = transform().Position();
    p.y = origin.y + eye.y * follow.y;
    if (tileWidth > 0) {
        // Where the pattern stands on screen; the tiles are children at 0, W, 2W, ...
        float scrolled = std::fmod(eye.x * (1 - follow.x) - origin.x, tileWidth);
        if (scrolled < 0) scrolled += tileWidth;
        p.x = eye.x - scrolled - tileWidth;
    } else {
        p.x = origin.x + eye.x * follow.x;
    }
    transform().SetPosition(p);
}
