#pragma once
// The last shot's path as a faint row of dots, kept until the next pull so the player can
// correct the aim. The dots are made once (a fixed pool) and only moved and shown.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteRenderer.h"

class ShotTrace : public qt::Component {
public:
    qt::SpritePtr dot;
    int capacity = 40;
    float spacing = 0.45f;  // metres between dots
    qt::Color color{1, 1, 1, 0.45f};

    void Awake() override;
    // A new pull: the old trace goes, and `shot` is the one that will be traced.
    void Begin(const qt::Component* shot);
    // Where `shot` is now in its flight; ignored unless it is the shot being traced.
    void Follow(const qt::Component* shot, glm::vec2 position);
    int DotsShown() const { return shown_; }

private:
    std::vector<qt::Ref<qt::SpriteRenderer>> dots_;
    const qt::Component* shot_ = nullptr;
    glm::vec2 last_{0, 0};
    int shown_ = 0;
};
