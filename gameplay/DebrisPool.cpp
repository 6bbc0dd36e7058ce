/*
 * Breaks sprites into physical debris from two pools built inactive in Awake. Shatter and Chip cut
 * or pick pictures, then pass each through Take and Throw, which reset a pooled object and launch
 * it; Shatter also starts a pop. Update ages whatever is out and switches it off when its time
 * ends. The out flag is what marks an entry as in use, so it must change together with the
 * object's active state.
 */
#include "gameplay/DebrisPool.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/SpriteRenderer.h"

namespace {

// A piece's world centre inside the picture, and the part of the texture it shows.
struct Cut {
    qt::SpritePtr sprite;
    glm::vec2 offset;
};

Cut CutOut(const qt::SpritePtr& whole, int col, int row, int cols, int rows) {
    const qt::Rect& r = whole->rect();
    const float w = r.width / float(cols), h = r.height / float(rows);
    qt::Rect part{r.x + w * float(col), r.y + h * float(row), w, h};
    glm::vec2 size = whole->WorldSize();
    // Texture rows run down, the world's y up; the whole picture's centre sits at its pivot's offset.
    glm::vec2 centre = (glm::vec2(0.5f) - whole->pivot()) * size;
    // Cell centre as a fraction of the picture, measured from its middle: column 0, row 0 of a 2x2
    // cut gives (-0.25, 0.25), the upper left.
    glm::vec2 offset{(float(col) + 0.5f) / float(cols) - 0.5f, 0.5f - (float(row) + 0.5f) / float(rows)};
    return {std::make_shared<qt::Sprite>(whole->texture(), part, glm::vec2(0.5f), whole->pixelsPerUnit()),
            centre + offset * size};
}

}  // namespace

void DebrisPool::Awake() {
    // At least one piece, whatever capacity says, because Take dereferences an element without
    // checking for an empty pool.
    pieces_.resize(size_t(std::max(capacity, 1)));
    for (Piece& p : pieces_) {
        p.object = scene().CreateObject("Debris", &gameObject());
        p.body = p.object->AddComponent<qt::Rigidbody2D>();
        p.body->SetAngularDrag(0.4f);
        p.box = p.object->AddComponent<qt::BoxCollider2D>();
        p.box->SetCollisionLayers(category, mask);
        p.box->SetFriction(0.7f);
        p.box->SetBounciness(0.25f);
        p.box->SetDensity(40);
        p.look = p.object->AddComponent<qt::SpriteRenderer>();
        p.look->sortingLayerName = sortingLayerName;
        p.look->sortingOrder = sortingOrder;
        p.object->SetActive(false);
    }
    pops_.resize(size_t(std::max(pops, 1)));
    for (Pop& p : pops_) {
        p.object = scene().CreateObject("Pop", &gameObject());
        p.look = p.object->AddComponent<qt::SpriteRenderer>();
        p.look->sortingLayerName = sortingLayerName;
        // One order above the pieces, so the swelling prop is drawn over its own debris.
        p.look->sortingOrder = sortingOrder + 1;
        p.object->SetActive(false);
    }
}

// Without a sprite nothing happens, not even chips. A default 2x2 burst with chips uses 4 + 3 = 7
// pieces, so a pool of 40 holds five such bursts and the sixth starts taking back the oldest.
void DebrisPool::Shatter(const qt::SpritePtr& sprite, glm::vec2 center, glm::vec2 push, const qt::SpritePtr& chips,
                         int cols, int rows) {
    if (!sprite) return;
    StartPop(sprite, center);
    Fling(chips, 3, center, push);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Cut cut = CutOut(sprite, col, row, cols, rows);
            // A cell at the very centre has no outward direction, and normalizing a zero vector
            // would give NaN, so it goes straight up.
            glm::vec2 out = glm::length(cut.offset) > 1e-4f ? glm::normalize(cut.offset) : glm::vec2(0, 1);
            // Outward speed, a share of the blow and some lift: a push of (10, 0) adds 2 to 4 m/s
            // sideways.
            glm::vec2 v = out * Random(1.5f, 3.5f) + push * Random(0.2f, 0.4f) + glm::vec2(0, Random(2.5f, 4.5f));
            Throw(Take(), cut.sprite, center + cut.offset, 1, v);
        }
}

void DebrisPool::Chip(const qt::SpritePtr& sprite, glm::vec2 center, glm::vec2 push, const qt::SpritePtr& chips) {
    // Fling scales the push again by 0.2 to 0.4, so chips carry only 6 to 12 percent of the blow:
    // 0.6 to 1.2 m/s of a 10 m/s push.
    if (chips) return Fling(chips, 4, center, push * 0.3f);
    if (!sprite) return;
    constexpr int kSide = 3;
    for (int k = 0; k < 4; ++k) {
        // The cells are drawn at random and may repeat, which is harmless as the prop's own
        // picture stays whole.
        Cut cut = CutOut(sprite, int(rng_() % kSide), int(rng_() % kSide), kSide, kSide);
        glm::vec2 v = glm::vec2(Random(-1.5f, 1.5f), Random(3, 5.5f)) + push * Random(0.1f, 0.3f);
        Throw(Take(), cut.sprite, center + cut.offset, 0.7f, v);
    }
}

// Small bits of the material, fast and high, so the burst reaches beyond the prop.
void DebrisPool::Fling(const qt::SpritePtr& chips, int count, glm::vec2 center, glm::vec2 push) {
    if (!chips) return;
    for (int k = 0; k < count; ++k) {
        glm::vec2 v = glm::vec2(Random(-3, 3), Random(3.5f, 6)) + push * Random(0.2f, 0.4f);
        Throw(Take(), chips, center + glm::vec2(Random(-0.15f, 0.15f), Random(0, 0.3f)), Random(0.7f, 1.1f), v);
    }
}

// A free piece, else the one that has been out longest.
DebrisPool::Piece& DebrisPool::Take() {
    // Taking does not mark the piece as used; Throw does. Each Take must reach Throw before the
    // next one, or the same piece is handed out twice.
    auto free = std::find_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return !p.out; });
    if (free != pieces_.end()) return *free;
    return *std::min_element(pieces_.begin(), pieces_.end(),
                             [](const Piece& a, const Piece& b) { return a.serial < b.serial; });
}

void DebrisPool::Throw(Piece& piece, const qt::SpritePtr& cut, glm::vec2 at, float scale, glm::vec2 velocity) {
    piece.out = true;
    piece.age = 0;
    // Serials only grow, so the smallest among the pieces out is the one thrown first, even when
    // several leave in the same frame with equal ages.
    piece.serial = ++thrown_;
    piece.look->sprite = cut;
    // Restores the alpha that AgePiece lowered during the piece's previous flight.
    piece.look->color = qt::Color::White();
    piece.object->SetActive(false);  // a piece taken back in flight starts afresh
    piece.object->transform().SetLocalScale({scale, scale, 1});
    piece.object->transform().SetPosition({at, 0});
    piece.object->transform().SetEulerAngles({0, 0, 0});
    piece.box->SetSize(cut->WorldSize() * 0.8f);
    piece.object->SetActive(true);
    piece.box->Rebuild();
    piece.body->SetVelocity(velocity);
    piece.body->SetAngularVelocity(Random(-540, 540));
}

void DebrisPool::StartPop(const qt::SpritePtr& sprite, glm::vec2 center) {
    auto it = std::find_if(pops_.begin(), pops_.end(), [](const Pop& p) { return !p.out; });
    if (it == pops_.end()) return;  // enough is bursting already
    it->out = true;
    it->age = 0;
    it->look->sprite = sprite;
    glm::vec2 centre = center + (sprite->pivot() - glm::vec2(0.5f)) * sprite->WorldSize();
    it->object->transform().SetPosition({centre, 0});
    it->object->transform().SetLocalScale({1, 1, 1});
    it->object->SetActive(true);
}

void DebrisPool::Update() {
    const float dt = time().deltaTime;
    // With no time passed, as in a pause, nothing ages or fades.
    if (dt <= 0) return;
    for (Piece& p : pieces_)
        if (p.out) AgePiece(p, dt);
    for (Pop& p : pops_)
        if (p.out) AgePop(p, dt);
}

void DebrisPool::AgePiece(Piece& piece, float dt) {
    piece.age += dt;
    // Negative until lifetime is over, which the clamp below turns into full opacity. With the
    // defaults, age 1.8 gives 0, age 2.0 gives 0.5 and age 2.2 ends the piece. The floor on
    // fadeTime avoids dividing by zero.
    float fade = (piece.age - lifetime) / std::max(fadeTime, 1e-3f);
    if (fade >= 1) {
        piece.out = false;
        piece.object->SetActive(false);
        return;
    }
    piece.look->color.a = std::clamp(1 - fade, 0.0f, 1.0f);
}

// The prop swells and turns see-through: the moment it bursts.
void DebrisPool::AgePop(Pop& pop, float dt) {
    pop.age += dt;
    float k = pop.age / std::max(popTime, 1e-3f);
    if (k >= 1) {
        pop.out = false;
        pop.object->SetActive(false);
        return;
    }
    // The square root makes the swelling quick at first: a quarter of the way through, half the
    // growth is done, 1 + 0.35 * 0.5 = 1.175 with the default scale.
    float s = 1 + (popScale - 1) * std::sqrt(k);
    pop.object->transform().SetLocalScale({s, s, 1});
    pop.look->color = {1, 1, 1, 0.85f * (1 - k)};
}

int DebrisPool::PiecesOut() const {
    return int(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.out; }));
}

// The objects belong to the pool and are reused, so a pointer kept from here may later stand for a
// different piece of debris.
std::vector<qt::GameObject*> DebrisPool::PiecesInFlight() const {
    std::vector<qt::GameObject*> out;
    for (const Piece& p : pieces_)
        if (p.out) out.push_back(p.object);
    return out;
}

int DebrisPool::PopsOut() const {
    return int(std::count_if(pops_.begin(), pops_.end(), [](const Pop& p) { return p.out; }));
}

// The generator starts from a fixed seed, so on one build the same sequence of calls scatters the
// debris the same way.
float DebrisPool::Random(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
