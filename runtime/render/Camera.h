#pragma once
// The view onto the world. The camera object's position is the view's centre; its rotation
// is ignored (the game's views are never turned). orthographicSize is half the view's height
// in world units; aspect is the view's width over height (0: the window's own, otherwise the
// window is letterboxed to it). With fillScreen the letterboxed frame only sets the scale: the
// world is drawn over the whole window around it, so a wider or taller screen sees more world
// instead of bars. backgroundColor fills the view before the world is drawn.
// coveredBelow says where the world is opaque from below (a level's ground): given the world's x
// range in view, the height under which nothing drawn before the sorting layer coveringLayer
// can show. The background colour and those layers are then not drawn there: a phone's GPU (or
// the browser's software GL) pays for every pixel of the sky and hills hidden behind the ground.
// A component; the first active and enabled camera of the scene is the main camera.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "runtime/core/Color.h"
#include "runtime/core/Component.h"
#include "runtime/render/ScreenMapping.h"

namespace qt {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Bytes(49, 77, 121);
    float aspect = 0;
    bool fillScreen = false;
    std::function<float(float left, float right)> coveredBelow;
    std::string coveringLayer;

    static Camera* Main(Scene& scene);

    // This frame's conversions for this camera (see ScreenMapping).
    ScreenMapping Mapping() const;
    // Window points (origin top-left, y down) to the world plane z = 0, and back.
    glm::vec3 ScreenToWorldPoint(glm::vec2 windowPoint) const;
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const;
    void ResetAspect() { aspect = 0; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace qt
