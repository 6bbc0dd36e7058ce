#pragma once
// Turns its object (a camera) around a target: by pointer drags, or by itself (R toggles,
// left Shift holds a faster turn), and zooms with the scroll wheel. A line cast from the
// target pulls the camera in front of anything in the way. Degrees and world units.
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class OrbitCamera : public qt::Component {
public:
    qt::Ref<qt::GameObject> target;
    bool autoRotateOn = false;
    bool autoRotateReverse = false;
    float autoRotateSpeed = 1;
    float originalAutoRotateSpeed = 0;
    float autoRotateSpeedFast = 5;
    float autoRotateValue = 1;
    float distance = 1.5f;
    float xSpeed = 1;
    float ySpeed = 1;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 1;
    float distanceMax = 3;
    float smoothTime = 2;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;
    bool faster = false;
    bool rkeyActive = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static float ClampAngle(float angle, float min, float max);

private:
    // The line from the target to the camera, in the plane the physics lives in.
    void ShortenForObstacles(glm::vec3 from, glm::vec3 to);
};
