/*
 * Registers cameras with their scene in Awake, removes them in OnDestroy, and converts points
 * through a mapping asked from Graphics at each call, so conversions follow the current window
 * size and the camera's current position.
 */
#include "runtime/render/Camera.h"

#include "runtime/core/Scene.h"
#include "runtime/render/Graphics.h"

namespace qt {

Camera* Camera::Main(Scene& scene) {
    for (Camera* camera : scene.Registry<Camera>())
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

ScreenMapping Camera::Mapping() const { return services().Get<Graphics>().MappingFor(*this); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 windowPoint) const {
    return glm::vec3(Mapping().PointToWorld(windowPoint), 0);
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec3 world) const { return Mapping().WorldToPoint(glm::vec2(world)); }

void Camera::Awake() { scene().Registry<Camera>().push_back(this); }

void Camera::OnDestroy() { scene().Unregister(this); }

}  // namespace qt
