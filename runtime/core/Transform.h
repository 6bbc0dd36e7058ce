#pragma once
// The placement of a scene object: local position, rotation and scale relative to its
// parent, and the world values derived from them. Owned by its GameObject; units are metres
// and degrees (Euler angles) or quaternions.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qt {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) { Touch(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Touch();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // Rotation about z in degrees: the angle a 2D game cares about.
    float Angle2D() const { return Angle2DOf(Rotation()); }
    static float Angle2DOf(glm::quat rotation);
    // Position() and Rotation() together.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    Pose WorldPose() const;
    glm::vec3 LossyScale() const;

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

    Transform* Parent() const { return parent_; }
    // Reparents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& other) const;

    // Grows with every change of this transform's own placement or parent, all transforms
    // counting on one clock; the world stamp, the largest along the parent chain, is unchanged
    // exactly while nothing the world placement depends on has been set.
    std::uint64_t ChangeStamp() const { return stamp_; }
    std::uint64_t WorldChangeStamp() const {
        std::uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) stamp = t->stamp_ > stamp ? t->stamp_ : stamp;
        return stamp;
    }

    // Euler conversion used everywhere: degrees, each angle wrapped into [0, 360).
    static glm::vec3 ToEuler(glm::quat q);
    static glm::quat FromEuler(glm::vec3 degrees);

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void Touch() { stamp_ = ++clock_; }

    static inline std::uint64_t clock_ = 0;

    GameObject& owner_;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t stamp_ = 0;
};

}  // namespace qt
