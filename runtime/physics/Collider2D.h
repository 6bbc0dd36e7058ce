#pragma once
// Base of the 2D colliders: the material and trigger flag shared by every shape, and the
// Box2D fixtures built from it. A collider joins the Rigidbody2D on its object or nearest
// parent, or else a static body of its own. Owned by its GameObject; units are metres.
// The object's tag is the collider's tag.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace qt {

class Rigidbody2D;

struct Bounds2D {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class Collider2D : public Component {
public:
    // A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back fully.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // kg per square metre; the body's mass comes from it unless Rigidbody2D::SetMass is used.
    float density() const { return density_; }
    void SetDensity(float density);
    // Colliders sharing a negative group never touch (a car and the stones it carries);
    // 0, the default, or a positive group collide as usual.
    int collisionGroup() const { return collisionGroup_; }
    void SetCollisionGroup(int group);
    // Layers, one bit each: a collider is in its `category` layers and meets the colliders of
    // its `mask` layers; two touch only when each one's mask holds the other's category. Every
    // collider starts in the default layer, meeting all. Point and ray queries see only the
    // default layer, so a shape taken out of it (flying debris) is never pressed or hit by a ray.
    static constexpr std::uint16_t kDefaultLayer = 0x0001;
    static constexpr std::uint16_t kAllLayers = 0xFFFF;
    std::uint16_t collisionCategory() const { return category_; }
    std::uint16_t collisionMask() const { return mask_; }
    void SetCollisionLayers(std::uint16_t category, std::uint16_t mask);
    // A press this close (metres) to the collider's centre takes it before anything under the
    // finger: for a small thing the player must grab (the stone in the slingshot). 0: off.
    float pressRadius = 0;
    // Shifts the shape in the object's local space.
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);

    // The body this collider moves with; none when it has a static body of its own.
    Rigidbody2D* attachedRigidbody() const { return attachedBody_; }
    // World-space box around the shape as the last step left it.
    Bounds2D bounds() const;
    bool OverlapPoint(glm::vec2 world) const;
    // Shapes are built when the collider is enabled or a shape setting changes; call this
    // after scaling the object or moving a child collider relative to its body.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the physics components.
    std::uint32_t id() const { return id_; }
    void Attach();
    void Detach();
    bool IsAttached() const { return attached_; }
    void Reattach();
    // The body is going away and takes the fixtures with it; requeue: attach again later.
    void ForgetBody(bool requeue);
    // A collider with a static body of its own follows its transform before each step;
    // `worldStamp` is its transform's world change stamp (the world reads it for many at once).
    void FollowTransform(std::uint64_t worldStamp) {
        if (ownsBody_ && worldStamp != syncedStamp_) Follow(worldStamp);  // unmoved: nothing to compare
    }

protected:
    // Subclasses add their shapes through AddShape, mapping points with ToBody.
    virtual void CreateShapes() = 0;
    void AddShape(const b2Shape& shape);
    // A point of the object's local space (offset applied) in the body's frame.
    glm::vec2 ToBody(glm::vec2 local) const;
    // Lengths scale by the larger of the object's world x and y scale.
    float WorldScale() const;
    // A shape Box2D cannot take is left out with one log line saying why.
    void RejectShape(std::string_view why) const;

private:
    void ApplyMaterial();
    void ApplyFilter();
    void ChooseBody();
    void CreateOwnBody();
    void RecordPose();

    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;
    void Follow(std::uint64_t worldStamp);

    bool ownsBody_ = false;  // a static body of its own: no Rigidbody2D above it
    Rigidbody2D* attachedBody_ = nullptr;
    // The body frame, set while shapes are built.
    glm::vec2 framePosition_{0, 0};
    float frameAngle_ = 0;
    std::uint32_t id_ = 0;
    bool attached_ = false;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    int collisionGroup_ = 0;
    std::uint16_t category_ = kDefaultLayer;
    std::uint16_t mask_ = kAllLayers;
    glm::vec2 offset_{0, 0};
    glm::vec2 syncedPosition_{0, 0};
    float syncedAngle_ = 0;
    std::uint64_t syncedStamp_ = 0;  // the transform's world stamp then
};

}  // namespace qt
