/*
 * Prepares pictures by drawing them in rehearsal, spread over frames by a time budget. Update goes
 * through its stages in order: wait, build the aside scene if there is a builder, collect canvases
 * and renderers, rehearse the world, then the UI. Progress is kept in members, so a frame that
 * runs out of time is resumed by the next. Once Done, the budget goes to the texture cache
 * instead.
 */
#include "runtime/ui/ScreenWarmer.h"

#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/UIGraphic.h"

namespace qt {

namespace {

// Appends to both lists in step, so one index pairs a graphic with the root canvas it is drawn
// for.
void CollectTree(GameObject& object, Canvas& canvas, std::vector<Ref<Canvas>>& canvases,
                 std::vector<Ref<UIGraphic>>& graphics) {
    for (UIGraphic* g : object.GetComponents<UIGraphic>()) {
        canvases.emplace_back(&canvas);
        graphics.emplace_back(g);
    }
    for (Transform* child : object.transform().Children()) {
        // A canvas inside draws as part of this one.
        CollectTree(child->gameObject(), canvas, canvases, graphics);
    }
}
}  // namespace

void ScreenWarmer::Start() {
    Texture::BeginWarmPass();
    // Update compares against this count to tell whether frames are being drawn at all.
    drawnAtStart_ = services().Get<Graphics>().painter().frame();
}

void ScreenWarmer::Collect(Scene& scene) {
    collected_ = true;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<UIGraphic>> graphics;
    for (const auto& object : scene.Objects()) {
        // Only parentless objects are searched, as the search covers their descendants; starting
        // at a child too would collect its graphics twice.
        if (!object || object->transform().Parent()) continue;
        for (Canvas* canvas : object->GetComponentsInChildren<Canvas>(true))
            if (canvas->IsRoot()) CollectTree(canvas->gameObject(), *canvas, canvases, graphics);
    }
    items_.reserve(graphics.size());
    for (size_t i = 0; i < graphics.size(); ++i) items_.push_back({canvases[i], graphics[i]});
}

void ScreenWarmer::Update() {
    if (Done()) return MakeAsked(Clock::now());
    // With delayFrames at 2, the first two updates return here and the third does work.
    if (++frames_ <= delayFrames) return;
    Painter& painter = services().Get<Graphics>().painter();
    if (painter.frame() == drawnAtStart_) {  // nothing is drawn (--skip-render): nothing to make
        collected_ = true;
        return;
    }
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<float, std::milli>(budgetMs);
    if (next && !built_) {
        if (!aside_) {
            aside_ = scene().Sibling();
            aside_->BeginConstruction();  // never closed: nothing in it wakes
        }
        // The call comes before the time check, so building advances even when the budget is zero.
        do built_ = next(*aside_);
        while (!built_ && Clock::now() - start < budget);
        if (!built_) return;
    }
    if (!collected_) {
        Collect(aside_ ? *aside_ : scene());
        if (world) {
            std::vector<Renderer*> renderers;
            camera_ = services().Get<Graphics>().WorldOf(aside_ ? *aside_ : scene(), renderers);
            if (camera_) world_.assign(renderers.begin(), renderers.end());
        }
    }
    // The world first (its pictures are the largest), within the same budget: without a
    // worker thread they are made here.
    while (worldAt_ < world_.size() && Clock::now() - start < budget) {
        Renderer* r = world_[worldAt_++].Get();
        if (r && camera_) services().Get<Graphics>().RehearseWorld(*camera_.Get(), *r);
    }
    while (worldAt_ >= world_.size() && at_ < items_.size() && Clock::now() - start < budget) {
        const Item& item = items_[at_++];
        UIGraphic* g = item.graphic.Get();
        // Either may be gone since Collect. at_ has already moved past the item, so Done can still
        // be reached.
        if (!g || !item.canvas) continue;
        // What this scene shows now is drawn anyway, perhaps mid-pop: only held, not made again.
        painter.SetRehearsing(true, !aside_ && g->gameObject().activeInHierarchy());
        g->Draw(painter, *item.canvas.Get());
    }
    // Cleared so that the real drawing that follows is not taken for a rehearsal.
    painter.SetRehearsing(false);
    if (Done()) aside_.reset();
    MakeAsked(start);
}

void ScreenWarmer::MakeAsked(Clock::time_point start) {
    // Negative after an overrun: a budget of 4 with 5.5 spent leaves -1.5, and the cache gets no
    // time.
    const float left = budgetMs - std::chrono::duration<float, std::milli>(Clock::now() - start).count();
    Graphics& graphics = services().Get<Graphics>();
    if (left > 0) graphics.textures().UseSpareTime(graphics.painter().frame(), left);
}

void ScreenWarmer::OnDestroy() { aside_.reset(); }

}  // namespace qt
