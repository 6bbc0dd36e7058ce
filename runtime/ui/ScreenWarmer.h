#pragma once
// Makes the pictures of the screens a player can open next before they open: walks the UI of
// this scene, hidden panels and dialogs included (or of another scene, built aside and never
// woken, so none of its hooks run), and has every picture and text rasterised at the size it
// will be drawn at, a few milliseconds of each frame (the pictures themselves on the
// texture cache's worker, where there is one; without one, what is left of those milliseconds
// makes their bands, for as long as any wait). With `world`, the scene's world too, as its
// camera first shows it. A first opening then copies pixels instead of freezing on them. What it made is held while
// this pass and the next one run (Texture::BeginWarmPass), so the splash can make the menu's. Does nothing under
// --skip-render.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"

namespace qt {

class Camera;
class Canvas;
class Renderer;
class Scene;
class UIGraphic;

class ScreenWarmer : public Component {
public:
    // Builds the scene to warm for, a part a call, within the budget and at least one call a
    // frame, until it returns true; empty: this scene's own UI.
    std::function<bool(Scene&)> next;
    float budgetMs = 4;  // per frame; one picture may run over it
    int delayFrames = 2;  // the scene's own first frames draw first
    bool world = false;  // the world's pictures too (for a scene built aside)

    bool Done() const { return collected_ && at_ >= items_.size() && worldAt_ >= world_.size(); }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Item {
        Ref<Canvas> canvas;
        Ref<UIGraphic> graphic;
    };
    using Clock = std::chrono::steady_clock;
    void Collect(Scene& scene);
    void MakeAsked(Clock::time_point start);

    std::unique_ptr<Scene> aside_;
    std::vector<Item> items_;
    Ref<Camera> camera_;
    std::vector<Ref<Renderer>> world_;
    size_t worldAt_ = 0;
    size_t at_ = 0;
    int frames_ = 0;
    long drawnAtStart_ = 0;
    bool collected_ = false;
    bool built_ = false;
};

}  // namespace qt
