#pragma once
// What is left of a broken prop: its picture cut into pieces that fly apart, fall and lie on
// the road for a moment, and a short pop of the whole prop swelling as it bursts. The pieces
// are real bodies in layers of their own that meet only the ground (the scene sets them), so
// they never stop a stone, push the car or count as props. They are made once with the scene
// and reused: a burst takes the free ones, or the oldest still out when all are, so however
// many props break the set never grows. Scaled game time: a pause holds them where they are.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/Sprite.h"

namespace qt {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace qt

class DebrisPool : public qt::Component {
public:
    int capacity = 40;  // pieces in all
    int pops = 6;  // prop pops at once
    float lifetime = 1.8f;  // seconds a piece stays before it fades
    float fadeTime = 0.4f;
    float popTime = 0.16f;
    float popScale = 1.35f;  // how far the prop swells before it is gone
    std::uint16_t category = 0;  // the pieces' layers (Collider2D::SetCollisionLayers)
    std::uint16_t mask = 0;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // A prop drawn with `sprite` at `center` breaks: cols x rows pieces of its picture thrown
    // outward and along `push` (the blow's velocity, m/s), a few small `chips` of its material
    // (if given) flung further, and the pop. `Chip` leaves the prop standing: only chips (or,
    // without a chip picture, small pieces of its own), no pop.
    void Shatter(const qt::SpritePtr& sprite, glm::vec2 center, glm::vec2 push, const qt::SpritePtr& chips = nullptr,
                 int cols = 2, int rows = 2);
    void Chip(const qt::SpritePtr& sprite, glm::vec2 center, glm::vec2 push, const qt::SpritePtr& chips = nullptr);

    // Pieces flying or lying about now, and the pops still swelling.
    int PiecesOut() const;
    std::vector<qt::GameObject*> PiecesInFlight() const;
    int PopsOut() const;

    void Awake() override;
    void Update() override;

private:
    struct Piece {
        qt::GameObject* object = nullptr;
        qt::SpriteRenderer* look = nullptr;
        qt::Rigidbody2D* body = nullptr;
        qt::BoxCollider2D* box = nullptr;
        float age = 0;
        std::uint64_t serial = 0;  // when it was thrown: the oldest goes first
        bool out = false;
    };
    struct Pop {
        qt::GameObject* object = nullptr;
        qt::SpriteRenderer* look = nullptr;
        float age = 0;
        bool out = false;
    };
    Piece& Take();
    void Throw(Piece& piece, const qt::SpritePtr& cut, glm::vec2 at, float scale, glm::vec2 velocity);
    void Fling(const qt::SpritePtr& chips, int count, glm::vec2 center, glm::vec2 push);
    void StartPop(const qt::SpritePtr& sprite, glm::vec2 center);
    void AgePiece(Piece& piece, float dt);
    void AgePop(Pop& pop, float dt);
    float Random(float lo, float hi);

    std::vector<Piece> pieces_;
    std::vector<Pop> pops_;
    std::uint64_t thrown_ = 0;
    std::mt19937 rng_{7};
};
