/*
 * Builds a level's scene objects from its spec: backdrop, road, scenery and props, all under one
 * inactive root. BuildLevel picks the look for the level number and passes it through the
 * builders, which place things by the road's path. Backdrop layers follow the viewer through
 * ParallaxLayer, while the rest stays fixed in the world. Random placement is seeded from the
 * level number, so a level looks the same each time it is built. CoverWithGround is a separate
 * step that tells a camera how much of its view the filled ground hides.
 */
#include "scenes/GameplayWorld.h"

#include <algorithm>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "gameplay/ParallaxLayer.h"
#include "gameplay/PropsScript.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/ChainCollider2D.h"
#include "runtime/render/LineRenderer.h"
#include "runtime/render/PolygonRenderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "scenes/GameplayTemplates.h"
#include "state/Tags.h"

using templates::SizedSprite;

namespace {

constexpr float kGroundDepth = 40;  // the mountain's filled body reaches this far below the road
constexpr float kTurfDepth = 0.45f;

// Returns the renderer so that a caller can go on to use the loaded picture's size, as
// BuildScenery does to stand plants on the road.
qt::SpriteRenderer* AddSprite(qt::GameObject* parent, const std::string& name, const std::string& path, float width,
                              glm::vec3 position, const char* layer, int order, qt::Color tint = qt::Color::White()) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    auto* r = o->AddComponent<qt::SpriteRenderer>();
    r->sprite = SizedSprite(parent->scene(), path, width, tint);  // tinted once, not in every frame
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// Scales the colour but leaves alpha alone, so a darker shade stays as opaque as its source.
qt::Color Shade(qt::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Puts the shape on the middle layer; BuildSky moves its bands to the background through the
// returned pointer.
qt::PolygonRenderer* Fill(qt::GameObject* o, std::vector<glm::vec2> outline, qt::Color top, qt::Color bottom,
                          int order) {
    auto* fill = o->AddComponent<qt::PolygonRenderer>();
    fill->SetPoints(std::move(outline));
    fill->color = top;
    fill->useGradient = true;
    fill->bottomColor = bottom;
    fill->sortingLayerName = templates::kMiddle;
    fill->sortingOrder = order;
    return fill;
}

// Draws the path shifted by dy, leaving the collider, which uses the path itself, unaffected.
qt::LineRenderer* Line(qt::GameObject* o, const std::vector<glm::vec2>& path, float dy, float width, qt::Color color,
                       int order) {
    std::vector<glm::vec3> points;
    points.reserve(path.size());
    for (glm::vec2 p : path) points.emplace_back(p.x, p.y + dy, 0);
    auto* line = o->AddComponent<qt::LineRenderer>();
    line->SetPositions(points);
    line->SetWidth(width);
    line->SetColor(color);
    line->sortingLayerName = templates::kMiddle;
    line->sortingOrder = order;
    return line;
}

void BuildRoad(qt::GameObject* root, const LevelSpec& level, const BandLook& look) {
    qt::Scene& scene = root->scene();
    qt::GameObject* road = scene.CreateObject("Path", root);
    road->tag = Tags::Path;
    auto* chain = road->AddComponent<qt::ChainCollider2D>(level.path);
    chain->SetFriction(0.9f);
    // Being on both layers lets the road stop ordinary bodies as well as debris, which meets the
    // ground layer alone.
    chain->SetCollisionLayers(qt::Collider2D::kDefaultLayer | templates::kGroundLayer, qt::Collider2D::kAllLayers);
    std::vector<glm::vec2> outline = level.path;
    // Measured from the lowest point, so the flat underside is at least kGroundDepth below the
    // road everywhere: a lowest point of -3 gives -43. The path must not be empty, as the result
    // of the search is dereferenced.
    float bottom =
        std::min_element(level.path.begin(), level.path.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; })->y -
        kGroundDepth;
    // The path runs left to right, so the right corner must come before the left one; the other
    // way round, the outline would cross itself.
    outline.emplace_back(level.path.back().x, bottom);
    outline.emplace_back(level.path.front().x, bottom);
    Fill(road, outline, level.groundTop, level.groundBottom, 0);
    // A band without grass has a turf colour of zero alpha.
    if (look.grass.a > 0) {
        // The turf: a band under the road, its own tiles, so it costs copies like the ground.
        std::vector<glm::vec2> turf = level.path;
        // Goes back along the road from its end, kTurfDepth lower, to close the band: three path
        // points make an outline of six.
        for (auto p = level.path.rbegin(); p != level.path.rend(); ++p) turf.emplace_back(p->x, p->y - kTurfDepth);
        Fill(scene.CreateObject("Grass", road), turf, look.grass, Shade(look.grass, 0.8f), 1);
    }
    // Lowered so that the 0.3 wide stroke lies almost wholly under the driving surface, from about
    // 0.03 above the path to 0.27 below it. The thin, darker rim then marks the surface itself.
    Line(scene.CreateObject("RoadEdge", road), level.path, -0.12f, 0.3f, level.road, 2);
    Line(scene.CreateObject("RoadRim", road), level.path, 0.01f, 0.08f, Shade(level.road, 0.6f), 3);
}

// A layer of scenery that keeps up with the camera by `follow` (see ParallaxLayer).
qt::GameObject* Layer(qt::GameObject* root, const char* name, qt::GameObject* viewer, glm::vec2 follow,
                      glm::vec2 origin, float tileWidth = 0) {
    qt::GameObject* o = root->scene().CreateObject(name, root);
    auto* parallax = o->AddComponent<ParallaxLayer>();
    parallax->viewer = viewer;
    parallax->follow = follow;
    parallax->origin = origin;
    parallax->tileWidth = tileWidth;
    return o;
}

// Screen-fixed, from the band's top colour down to the level's own sky, which the camera's
// background carries on below it; wide and tall enough for the bars of any screen shape.
void BuildSky(qt::GameObject* root, qt::GameObject* viewer, const BandLook& look, qt::Color horizon) {
    constexpr float kHalfWidth = 32;
    auto band = [&](const char* name, float bottom, float top, qt::Color upper, qt::Color lower, int order) {
        qt::GameObject* o = Layer(root, name, viewer, {1, 1}, {0, 0});
        Fill(o, {{-kHalfWidth, bottom}, {kHalfWidth, bottom}, {kHalfWidth, top}, {-kHalfWidth, top}}, upper, lower,
             order)
            ->sortingLayerName = templates::kBackground;
    };
    // Within the background layer the orders run from the sky at -10 through glow, stars, sun and
    // the two mountain strips to the clouds at 3. A colour of zero alpha leaves its band out.
    if (look.skyTop.a > 0) band("Sky", -1.5f, 9, look.skyTop, horizon, -10);
    // The upper colour is the glow itself with no alpha, so it is strongest at the bottom and
    // melts into the sky without a change of hue.
    if (look.glow.a > 0) band("Glow", -4, 2, {look.glow.r, look.glow.g, look.glow.b, 0}, look.glow, -9);
}

void BuildBackdrop(qt::GameObject* root, qt::GameObject* viewer, int number, const BandLook& look, qt::Color horizon) {
    BuildSky(root, viewer, look, horizon);
    struct Tiled {
        const char* name;
        std::string sprite;
        float width;
        float y;
        glm::vec2 follow;
        int order;
        qt::Color tint;
        int tiles;
    };
    // The farther a strip is meant to seem, the closer its follow is to 1: the far mountains keep
    // up with the camera more than the near hills, and the stars more than both.
    std::vector<Tiled> layers = {
        {"scenery/mountains_far.svg", "scenery/mountains_far.svg", 24, -2.5f, {0.85f, 0.8f}, 1, look.mountainsFar, 4},
        {"scenery/mountains_near.svg", look.hills, 22, -3.5f, {0.6f, 0.6f}, 2, look.hillsTint, 4},
    };
    if (look.stars)
        layers.push_back({"Stars", "scenery/stars.svg", 16, 3.2f, {0.97f, 0.97f}, -5, qt::Color::White(), 4});
    for (const Tiled& l : layers) {
        qt::GameObject* strip = Layer(root, l.name, viewer, l.follow, {0, l.y}, l.width);
        // Tiles are spaced by the width but drawn 0.05 wider, so neighbours overlap and no seam
        // shows. At width 24, tile 1 is centred on 36 and reaches from 23.975 to 48.025.
        for (int k = 0; k < l.tiles; ++k)
            AddSprite(strip, "Tile", l.sprite, l.width + 0.05f, {k * l.width + l.width / 2, 0, 0},
                      templates::kBackground, l.order, l.tint);
    }
    qt::GameObject* sun = Layer(root, "Sun", viewer, {1, 1}, look.sunAt);
    AddSprite(sun, "Sun", look.sun, look.sunSize, {0, 0, 0}, templates::kBackground, 0, look.sunTint);
    std::mt19937 rng(static_cast<unsigned>(number * 7919));
    std::uniform_real_distribution<float> unit(0, 1);
    // One pattern of clouds per tile, three tiles: the strip covers the widest screen and wraps
    // without a jump.
    constexpr float kCloudTile = 30;
    qt::GameObject* clouds = Layer(root, "Clouds", viewer, {0.92f, 0.95f}, {0, 2.5f}, kCloudTile);
    // Each cloud has its own stretch of 6 within the 30 of a tile and strays up to 3 from its
    // start, so the five stay spread out.
    for (int k = 0; k < 5; ++k) {
        const float width = 2.5f + 1.5f * unit(rng);
        // Braces evaluate left to right, so x is drawn before y; the order of draws decides the
        // pattern.
        const glm::vec2 at{k * 6.0f + 3 * unit(rng), 2.5f * unit(rng)};
        for (int tile = 0; tile < 3; ++tile)
            AddSprite(clouds, "Cloud", k % 2 ? "scenery/cloud1.svg" : "scenery/cloud2.svg", width,
                      {at.x + tile * kCloudTile, at.y, 0}, templates::kBackground, 3, look.cloudTint);
    }
}

// Trees and bushes stand on the road's edge, their feet a little under its surface.
void BuildScenery(qt::GameObject* root, const LevelSpec& level, int number, const BandLook& look) {
    std::mt19937 rng(static_cast<unsigned>(number * 104729));
    std::mt19937 kinds(static_cast<unsigned>(number * 15485863));  // apart, so the spots stay where they were
    std::uniform_real_distribution<float> unit(0, 1);
    float end = level.path.back().x;
    // Plants stand 3.5 to 8.5 apart, starting 2 in from the road's beginning. The step uses the
    // same generator as the choice and the width, so one more draw from it in the loop would shift
    // every later plant.
    for (float x = level.path.front().x + 2; x < end; x += 3.5f + 5 * unit(rng)) {
        bool tree = unit(rng) < look.treeShare;
        float width = tree ? 0.7f + 0.4f * unit(rng) : 0.9f + 0.3f * unit(rng);
        // The list of trees must not be empty where treeShare is above zero, since its size is the
        // divisor.
        const std::string& picture = tree ? look.trees[kinds() % look.trees.size()] : look.bush;
        // Placed at height 0 for now, because the picture's height is known only once it is
        // loaded. Order -1 puts plants behind the ground, which hides their feet.
        qt::SpriteRenderer* r = AddSprite(root, tree ? "Tree" : "Bush", picture, width, {x, 0, 0}, templates::kMiddle,
                                          -1, look.sceneryTint);
        // Without a picture, the width stands in for the height.
        const float height = r->sprite ? r->sprite->WorldSize().y : width;
        // The position is the picture's middle, hence half the height: on a road at 1.0, a tree
        // 1.2 high is centred at 1.45 with its foot at 0.85.
        r->transform().SetLocalPosition({x, RoadHeightAt(level.path, x) + height / 2 - 0.15f, 0});
    }
    float fy = RoadHeightAt(level.path, level.finish);
    AddSprite(root, "Finish", "scenery/flag_finish.svg", 0.6f, {level.finish, fy + 0.75f, 0}, templates::kMiddle, 1);
}

// Colours the burst by the prop's kind; a name not listed here gets the brown of wood.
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

// Makes one object per placement and appends it to props.LevelProps in the order of the spec;
// entries already there are kept.
void BuildProps(qt::GameObject* root, const LevelSpec& level, const GameData& data, const BandLook& lookOfBand,
                Props& props) {
    int n = 0;
    for (const PropPlacement& p : level.props) {
        const PropKind& kind = data.Kind(p.kind);
        qt::GameObject* o = root->scene().CreateObject(fmt::format("Prop {} ({})", ++n, kind.name), root);
        o->tag = Tags::Prop;
        o->transform().SetLocalPosition({p.position.x, p.position.y, 0});
        // The box is 8% smaller than the picture, so a prop 1 wide collides 0.04 inside each drawn
        // side.
        auto* box = o->AddComponent<qt::BoxCollider2D>(kind.size * 0.92f);
        box->SetFriction(0.6f);
        auto* look = o->AddComponent<qt::SpriteRenderer>();
        // The band's light is in the pictures, so the pieces a prop breaks into carry it too.
        look->sprite = SizedSprite(root->scene(), kind.sprite, kind.size.x, lookOfBand.propTint);
        look->sortingLayerName = templates::kMiddle;
        look->sortingOrder = 5;
        auto* script = o->AddComponent<PropsScript>();
        script->CollisionParticles = templates::BreakEffect(DebrisTint(kind.name));
        script->DebrisChip = SizedSprite(root->scene(), ChipSprite(kind.name), 0.26f, lookOfBand.propTint);
        props.LevelProps.emplace_back(o);
    }
}

}  // namespace

// Gives the camera a function from the left and right of a span to the height below which the
// ground hides what is behind it. See-through ground hides nothing and an empty path has no ends
// to read, so in both cases the camera is left as it was.
void CoverWithGround(qt::Camera& camera, const LevelSpec& level) {
    if (level.groundTop.a < 1 || level.groundBottom.a < 1 || level.path.empty()) return;
    // The ground's filled body starts at the road and reaches far below any view; its edge is
    // smoothed over a pixel or two, so the cover starts a little lower.
    constexpr float kEdge = 0.1f;
    camera.coveringLayer = templates::kMiddle;
    // Holds its own copy of the path, so the camera can call it after the level spec is gone.
    camera.coveredBelow = [path = level.path](float left, float right) {
        // Past the road's ends there is no ground to hide anything.
        if (left < path.front().x || right > path.back().x) return -std::numeric_limits<float>::infinity();
        // The road is straight between its points, so its lowest height over a span is at one of
        // the two ends or at a point between them. With ends at 2 and 3 and a point at 1 between,
        // the answer is 1 less kEdge, or 0.9.
        float lowest = std::min(RoadHeightAt(path, left), RoadHeightAt(path, right));
        // The binary search needs the path sorted by rising x.
        auto p = std::lower_bound(path.begin(), path.end(), left, [](glm::vec2 a, float x) { return a.x < x; });
        for (; p != path.end() && p->x < right; ++p) lowest = std::min(lowest, p->y);
        return lowest - kEdge;
    };
}

// Inactive from the start, so that what is built under the root stays dormant until the level is
// switched on. Number 3 is named "Level 03".
qt::GameObject* EmptyLevel(qt::Scene& scene, int number) {
    qt::GameObject* root = scene.CreateObject(fmt::format("Level {:02d}", number));
    root->SetActive(false);
    return root;
}

// Fills props with the level's name and objects, and returns a root that is still inactive;
// showing it is left to the caller.
qt::GameObject* BuildLevel(qt::Scene& scene, int number, const LevelSpec& level, const GameData& data,
                           qt::GameObject* viewer, Props& props) {
    qt::GameObject* root = EmptyLevel(scene, number);
    props.LevelName = level.name;
    const BandLook& look = data.bands.ForLevel(number);
    BuildBackdrop(root, viewer, number, look, level.sky);
    BuildRoad(root, level, look);
    BuildScenery(root, level, number, look);
    BuildProps(root, level, data, look, props);
    return root;
}
