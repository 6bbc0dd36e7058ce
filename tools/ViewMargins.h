#pragma once
// Fills the bars beside (or above and below) a letterboxed world view with a dimmed copy of
// its backdrop: the camera's sky, a strip of far mountains and the ground, so a screen wider
// or taller than the view never shows black. Plain UI images on a canvas drawn under the
// HUD: each picture is rasterised once per size, so the bars cost a few copies a frame.
// The bars follow the window; the sky follows the camera's background. Canvas units.
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"

class ViewMargins : public qt::Component {
public:
    struct Side {
        qt::Ref<qt::RectTransform> bar;  // the bar's rectangle, laid out here
        qt::Ref<qt::UIImage> sky;  // tinted with the camera's background
        qt::Ref<qt::UIImage> mountains;  // cropped to the bar's width (Filled, horizontal)
    };
    qt::Ref<qt::Camera> camera;
    Side left, right, top, bottom;
    float skyShade = 0.9f;  // the sky in the bars is a little darker than in the view

    void LateUpdate() override;

private:
    void Place(Side& side, glm::vec2 anchor, glm::vec2 size, qt::Color sky);
};
