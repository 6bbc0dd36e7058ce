/*
 * Builds one sprite over the full texture and hands it to the image; both must be set before
 * Start.
 */
#include "tools/HiResScreenShots.h"

void HiResScreenShots::Start() {
    qt::Rect whole{0, 0, static_cast<float>(texture2D->width()), static_cast<float>(texture2D->height())};
    screenshotSprite = std::make_shared<qt::Sprite>(texture2D, whole, glm::vec2(0.5f, 0.5f), 100.0f);
    screenshotImage->sprite = screenshotSprite;
}
