/*
 * Builds a small scene in which stones land on a curved road. One list of points from DemoPath
 * feeds the chain collider, the filled ground and the line along its edge, so what is seen and
 * what is hit stay in step. The stones come from a recipe handed to DemoSpawner, which also gets
 * the counter text and the timer ring to drive, and whose Burst the button calls.
 */
#include "scenes/DemoScene.h"

#include <cmath>

#include "runtime/physics/ChainCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/LineRenderer.h"
#include "runtime/render/PolygonRenderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "scenes/Bind.h"
#include "scenes/GameplayTemplates.h"
#include "scenes/UiKit.h"
#include "state/Tags.h"
#include "tools/DemoSpawner.h"

using ui::At;

namespace {

std::vector<glm::vec2> DemoPath() {
    std::vector<glm::vec2> path;
    for (float x = -10; x <= 10.01f; x += 0.25f)
        path.emplace_back(x, -2.5f + 0.9f * std::sin(x * 0.7f) - 0.04f * x * x);
    return path;
}

qt::ObjectTemplate DemoStone() {
    return [](qt::Scene& scene) {
        qt::GameObject* o = scene.CreateObject("Stone");
        o->tag = Tags::Rock;
        o->AddComponent<qt::Rigidbody2D>();
        auto* circle = o->AddComponent<qt::CircleCollider2D>(0.25f);
        circle->SetBounciness(0.55f);
        auto* look = o->AddComponent<qt::SpriteRenderer>();
        look->sprite = templates::SizedSprite(scene, "stone.svg", 0.56f);
        look->sortingLayerName = templates::kForeground;
        return o;
    };
}

}  // namespace

void BuildDemoScene(qt::Scene& scene) {
    qt::GameObject* cameraObject = scene.CreateObject("Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<qt::Camera>();
    camera->orthographicSize = 6;
    camera->backgroundColor = {0.52f, 0.78f, 0.96f, 1};

    qt::GameObject* road = scene.CreateObject("Path");
    road->tag = Tags::Path;
    std::vector<glm::vec2> path = DemoPath();
    road->AddComponent<qt::ChainCollider2D>(path)->SetFriction(0.6f);
    std::vector<glm::vec2> outline = path;
    // The path ends at the right, so the bottom right corner comes first; swapped, the outline
    // would cross itself. Both corners lie below the lowest road point, about -7.1.
    outline.emplace_back(10, -12);
    outline.emplace_back(-10, -12);
    auto* ground = road->AddComponent<qt::PolygonRenderer>();
    ground->SetPoints(outline);
    ground->color = {0.42f, 0.68f, 0.27f, 1};
    ground->useGradient = true;
    ground->bottomColor = {0.33f, 0.24f, 0.16f, 1};
    ground->sortingLayerName = templates::kMiddle;
    qt::GameObject* edge = scene.CreateObject("RoadEdge", road);
    auto* line = edge->AddComponent<qt::LineRenderer>();
    std::vector<glm::vec3> points;
    points.reserve(path.size());
    for (glm::vec2 p : path) points.emplace_back(p, 0);
    line->SetPositions(points);
    line->SetWidth(0.2f);
    line->SetColor({0.55f, 0.42f, 0.28f, 1});
    line->sortingLayerName = templates::kMiddle;
    line->sortingOrder = 1;

    qt::GameObject* canvas = ui::MakeCanvas(scene, "DemoCanvas", 0);
    qt::GameObject* driver = scene.CreateObject("DemoDriver");
    auto* spawner = driver->AddComponent<DemoSpawner>();
    spawner->stone = DemoStone();
    spawner->counter = ui::Label(canvas, "DemoText", At({0.5f, 1}, {0, -60}, {900, 70}), "STONES DROPPED: 0", 44);
    qt::UIImage* ring =
        ui::Image(canvas, "DropTimer", At({0, 1}, {90, -90}, {120, 120}), "ui/ring.svg", ui::palette::gold);
    ring->type = qt::UIImage::Type::Filled;
    ring->fillMethod = qt::UIImage::FillMethod::Radial360;
    spawner->timerFill = ring;
    ui::MakeButton(canvas, "BurstButton", At({1, 0}, {-170, 80}, {280, 96}), "ui/button_orange.svg", "DROP 10",
                   Bind(spawner, &DemoSpawner::Burst));
}
