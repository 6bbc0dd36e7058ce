#include "scenes/GameplayWorld.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "gameplay/ParallaxLayer.h"
#include "gameplay/PropsScript.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/ChainCollider2D.h"
#include "runtime/LineRenderer.h"
#include "runtime/PolygonRenderer.h"
#include "runtime/SpriteRenderer.h"
#include "scenes/GameplayTemplates.h"
#include "state/Tags.h"

using templates::SizedSprite;

namespace {

constexpr float kGroundDepth = 40;  // the mountain's filled body reaches this far below the road

qt::SpriteRenderer* AddSprite(qt::GameObject* parent, const std::string& name, const std::string& path,
                              float width, glm::vec3 position, const char* layer, int order) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    auto* r = o->AddComponent<qt::SpriteRenderer>();
    r->sprite = SizedSprite(parent->scene(), path, width);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

qt::Color Shade(qt::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void BuildRoad(qt::GameObject* root, const LevelSpec& level) {
    qt::GameObject* road = root->scene().CreateObject("Path", root);
    road->tag = Tags::Path;
    auto* chain = road->AddComponent<qt::ChainCollider2D>(level.path);
    chain->SetFriction(0.9f);
    chain->SetCollisionLayers(qt::Collider2D::kDefaultLayer | templates::kGroundLayer, qt::Collider2D::kAllLayers);
    std::vector<glm::vec2> outline = level.path;
    float bottom = std::min_element(level.path.begin(), level.path.end(),
                                    [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; })->y - kGroundDepth;
    outline.push_back({level.path.back().x, bottom});
    outline.push_back({level.path.front().x, bottom});
    auto* ground = road->AddComponent<qt::PolygonRenderer>();
    ground->SetPoints(outline);
    ground->color = level.groundTop;
    ground->useGradient = true;
    ground->bottomColor = level.groundBottom;
    ground->sortingLayerName = templates::kMiddle;
    ground->sortingOrder = 0;
    std::vector<glm::vec3> edge;
    for (glm::vec2 p : level.path) edge.push_back({p.x, p.y - 0.12f, 0});
    qt::GameObject* edgeObject = root->scene().CreateObject("RoadEdge", road);
    auto* line = edgeObject->AddComponent<qt::LineRenderer>();
    line->SetPositions(edge);
    line->SetWidth(0.3f);
    line->SetColor(level.road);
    line->sortingLayerName = templates::kMiddle;
    line->sortingOrder = 2;
    qt::GameObject* rimObject = root->scene().CreateObject("RoadRim", road);
    auto* rim = rimObject->AddComponent<qt::LineRenderer>();
    std::vector<glm::vec3> top;
    for (glm::vec2 p : level.path) top.push_back({p.x, p.y + 0.01f, 0});
    rim->SetPositions(top);
    rim->SetWidth(0.08f);
    rim->SetColor(Shade(level.road, 0.6f));
    rim->sortingLayerName = templates::kMiddle;
    rim->sortingOrder = 3;
}

void BuildBackdrop(qt::GameObject* root, qt::GameObject* viewer, int number) {
    qt::Scene& scene = root->scene();
    struct Layer {
        const char* sprite;
        float width;
        float y;
        glm::vec2 follow;
        int order;
    };
    const Layer layers[] = {
        {"scenery/mountains_far.svg", 24, -2.5f, {0.85f, 0.8f}, 1},
        {"scenery/mountains_near.svg", 22, -3.5f, {0.6f, 0.6f}, 2},
    };
    for (const Layer& l : layers) {
        qt::GameObject* strip = scene.CreateObject(l.sprite, root);
        auto* parallax = strip->AddComponent<ParallaxLayer>();
        parallax->viewer = viewer;
        parallax->follow = l.follow;
        parallax->origin = {0, l.y};
        parallax->tileWidth = l.width;
        for (int k = 0; k < 4; ++k)
            AddSprite(strip, "Tile", l.sprite, l.width + 0.05f, {k * l.width + l.width / 2, 0, 0},
                      templates::kBackground, l.order);
    }
    qt::GameObject* sun = scene.CreateObject("Sun", root);
    auto* sunLayer = sun->AddComponent<ParallaxLayer>();
    sunLayer->viewer = viewer;
    sunLayer->follow = {1, 1};
    sunLayer->origin = {6.5f, 3.2f};
    AddSprite(sun, "Sun", "scenery/sun.svg", 1.8f, {0, 0, 0}, templates::kBackground, 0);
    std::mt19937 rng(static_cast<unsigned>(number * 7919));
    std::uniform_real_distribution<float> unit(0, 1);
    qt::GameObject* clouds = scene.CreateObject("Clouds", root);
    auto* cloudLayer = clouds->AddComponent<ParallaxLayer>();
    cloudLayer->viewer = viewer;
    cloudLayer->follow = {0.92f, 0.95f};
    cloudLayer->origin = {0, 2.5f};
    cloudLayer->tileWidth = 30;
    for (int k = 0; k < 6; ++k)
        AddSprite(clouds, "Cloud", k % 2 ? "scenery/cloud1.svg" : "scenery/cloud2.svg", 2.5f + 1.5f * unit(rng),
                  {k * 7.0f + 3 * unit(rng), 2.5f * unit(rng), 0}, templates::kBackground, 3);
}

void BuildScenery(qt::GameObject* root, const LevelSpec& level, int number) {
    std::mt19937 rng(static_cast<unsigned>(number * 104729));
    std::uniform_real_distribution<float> unit(0, 1);
    float end = level.path.back().x;
    for (float x = level.path.front().x + 2; x < end; x += 3.5f + 5 * unit(rng)) {
        bool tree = unit(rng) < 0.6f;
        float width = tree ? 0.7f + 0.4f * unit(rng) : 0.9f + 0.3f * unit(rng);
        float height = tree ? width * 2 : width * 0.55f;
        float y = RoadHeightAt(level.path, x) + height / 2 - 0.15f;
        AddSprite(root, tree ? "Tree" : "Bush", tree ? "scenery/tree_pine.svg" : "scenery/bush.svg", width,
                  {x, y, 0}, templates::kMiddle, -1);
    }
    float fy = RoadHeightAt(level.path, level.finish);
    AddSprite(root, "Finish", "scenery/flag_finish.svg", 0.6f, {level.finish, fy + 0.75f, 0}, templates::kMiddle, 1);
}

qt::Color DebrisTint(const std::string& kind) {
    if (kind == "rock") return {0.6f, 0.58f, 0.55f, 1};
    if (kind == "barrel" || kind == "tyres") return {0.35f, 0.33f, 0.32f, 1};
    if (kind == "cone" || kind == "tnt") return {0.95f, 0.4f, 0.15f, 1};
    return {0.72f, 0.5f, 0.28f, 1};
}

// The chip a prop's material breaks into: stone, metal or wood.
const char* ChipSprite(const std::string& kind) {
    if (kind == "rock") return "props/debris_stone.svg";
    if (kind == "tyres") return "props/debris_metal.svg";
    return "props/debris_wood.svg";
}

void BuildProps(qt::GameObject* root, const LevelSpec& level, const GameData& data, Props& props) {
    int n = 0;
    for (const PropPlacement& p : level.props) {
        const PropKind& kind = data.Kind(p.kind);
        qt::GameObject* o = root->scene().CreateObject(fmt::format("Prop {} ({})", ++n, kind.name), root);
        o->tag = Tags::Prop;
        o->transform().SetLocalPosition({p.position.x, p.position.y, 0});
        auto* box = o->AddComponent<qt::BoxCollider2D>(kind.size * 0.92f);
        box->SetFriction(0.6f);
        auto* look = o->AddComponent<qt::SpriteRenderer>();
        look->sprite = SizedSprite(root->scene(), kind.sprite, kind.size.x);
        look->sortingLayerName = templates::kMiddle;
        look->sortingOrder = 5;
        auto* script = o->AddComponent<PropsScript>();
        script->CollisionParticles = templates::BreakEffect(DebrisTint(kind.name));
        script->DebrisChip = SizedSprite(root->scene(), ChipSprite(kind.name), 0.26f);
        props.LevelProps.emplace_back(o);
    }
}

}  // namespace

qt::GameObject* BuildLevel(qt::Scene& scene, int number, const LevelSpec& level, const GameData& data,
                           qt::GameObject* viewer, Props& props) {
    qt::GameObject* root = scene.CreateObject(fmt::format("Level {:02d}", number));
    root->SetActive(false);
    props.LevelName = level.name;
    BuildBackdrop(root, viewer, number);
    BuildRoad(root, level);
    BuildScenery(root, level, number);
    BuildProps(root, level, data, props);
    return root;
}
