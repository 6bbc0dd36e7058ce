#include "scenes/RockSmashScene.h"

#include "ads/AdsManager.h"
#include "frontend/GameClips.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "rockmode/CastleScript.h"
#include "rockmode/HammerController.h"
#include "rockmode/RockManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/ConstantForce2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/PolygonRenderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "scenes/AdRig.h"
#include "scenes/CameraRig.h"
#include "scenes/GameplayHud.h"
#include "scenes/GameplayTemplates.h"
#include "scenes/RockSmashHud.h"
#include "scenes/RockSmashWaves.h"
#include "scenes/SoundRig.h"
#include "scenes/UiKit.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelFlow.h"
#include "state/Tags.h"

namespace {

constexpr qt::Color kSky = {0.55f, 0.78f, 0.95f, 1};
constexpr glm::vec3 kViewCentre{0, 3.3f, 0};
constexpr glm::vec2 kPivot{0, 1.9f};  // where the hammer turns, in front of the keep
constexpr float kSpawnX = 11.4f;  // just beyond the edge of a 21:9 screen
// Also sets the size of the rock's picture and the height of the spawn points, so all three change
// together.
constexpr float kRockRadius = 0.42f;
// The hammer and the castle share a negative group: the hammer never knocks its own keep.
constexpr int kKeepGroup = -2;

qt::SpriteRenderer* AddSprite(qt::GameObject* parent, const std::string& name, const std::string& sprite, float width,
                              glm::vec3 at, const char* layer, int order) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    auto* look = o->AddComponent<qt::SpriteRenderer>();
    look->sprite = templates::SizedSprite(parent->scene(), sprite, width);
    look->sortingLayerName = layer;
    look->sortingOrder = order;
    return look;
}

void BuildBackdrop(qt::GameObject* arena) {
    AddSprite(arena, "Sun", "scenery/sun.svg", 1.8f, {5.2f, 6.6f, 0}, templates::kBackground, 0);
    // Three of each side by side (they tile): one alone ends inside a 20:9 view once the title's
    // camera orbits.
    for (int k = -1; k <= 1; ++k) {
        AddSprite(arena, "Mountains", "scenery/mountains_far.svg", 24.05f, {k * 24.0f, 2.6f, 0}, templates::kBackground,
                  1);
        AddSprite(arena, "Hills", "scenery/mountains_near.svg", 22.05f, {k * 22.0f, 1.6f, 0}, templates::kBackground,
                  2);
    }
    AddSprite(arena, "Cloud", "scenery/cloud1.svg", 3.2f, {-4.8f, 6.7f, 0}, templates::kBackground, 3);
    AddSprite(arena, "Cloud", "scenery/cloud2.svg", 2.6f, {2.4f, 7.3f, 0}, templates::kBackground, 3);
    const float trees[] = {-6.2f, -5.3f, 4.9f, 6.4f};
    for (float x : trees) AddSprite(arena, "Pine", "scenery/tree_pine.svg", 0.9f, {x, 0.9f, 0}, templates::kMiddle, 0);
    AddSprite(arena, "Bush", "scenery/bush.svg", 0.9f, {-2.2f, 0.2f, 0}, templates::kMiddle, 1);
    AddSprite(arena, "Bush", "scenery/bush.svg", 0.8f, {2.4f, 0.2f, 0}, templates::kMiddle, 1);
}

// The floor the rocks roll on and the hammer strikes.
void BuildGround(qt::GameObject* arena) {
    qt::GameObject* ground = arena->scene().CreateObject("Ground", arena);
    ground->tag = Tags::Base;
    // The box is 1.6 tall and centred at -0.8, so its top lies at 0, the height from which the
    // castle and the spawn points are measured.
    ground->transform().SetLocalPosition({0, -0.8f, 0});
    auto* box = ground->AddComponent<qt::BoxCollider2D>(glm::vec2(40, 1.6f));
    box->SetFriction(0.9f);
    // Tiles 16.05 wide are set 16 apart, so neighbours overlap by 0.05 and no seam shows. The +
    // 0.8 cancels the ground's own offset: 0.38 - 0.8 puts a tile's centre at -0.42 in the arena.
    for (int k = -1; k <= 1; ++k)
        AddSprite(ground, "GroundTile", "rockmode/ground.svg", 16.05f, {k * 16.0f, -0.42f + 0.8f, 0},
                  templates::kForeground, 0);
    // Earth below the tiles, so a view that reaches under them (a shake, a low camera) shows
    // no sky beneath the ground.
    qt::GameObject* earth = arena->scene().CreateObject("Earth", ground);
    auto* fill = earth->AddComponent<qt::PolygonRenderer>();
    // These points are relative to the ground object, so the fill runs from -1.15 down to -6.8 in
    // the arena. Order -1 keeps it behind the tiles.
    fill->SetPoints({{-24, -0.35f}, {24, -0.35f}, {24, -6}, {-24, -6}});
    fill->color = {0.478f, 0.322f, 0.188f, 1};
    fill->sortingLayerName = templates::kForeground;
    fill->sortingOrder = -1;
}

qt::GameObject* BuildCastle(qt::GameObject* arena, GamePlayScript& gamePlay) {
    qt::GameObject* castle = arena->scene().CreateObject("Castle", arena);
    AddSprite(castle, "CastleLook", "rockmode/castle.svg", 2.6f, {0, 1.5f, 0}, templates::kMiddle, 3);
    auto* wall = castle->AddComponent<qt::BoxCollider2D>(glm::vec2(2.3f, 2.6f));
    // Raised by half its height of 2.6, so that the wall stands on the ground instead of being
    // centred on it.
    wall->SetOffset({0, 1.3f});
    wall->SetCollisionGroup(kKeepGroup);
    auto* keep = castle->AddComponent<CastleScript>();
    keep->gamePlay = &gamePlay;
    keep->RockBrokenPaticles = templates::BreakEffect({0.72f, 0.7f, 0.66f, 1});
    keep->BoomParticles = templates::BlastEffect();
    return castle;
}

qt::ObjectTemplate Rock(const std::string& sprite) {
    // The name is captured by copy, because the template is called long after the argument is
    // gone.
    return [sprite](qt::Scene& scene) {
        qt::GameObject* o = scene.CreateObject("Rock");
        o->tag = Tags::Rock;
        auto* body = o->AddComponent<qt::Rigidbody2D>();
        body->SetMass(1);
        body->SetDrag(1);
        auto* circle = o->AddComponent<qt::CircleCollider2D>(kRockRadius);
        circle->SetFriction(0.9f);
        // No force is set here; the template leaves the push to the code that spawns the rock.
        o->AddComponent<qt::ConstantForce2D>();
        auto* look = o->AddComponent<qt::SpriteRenderer>();
        // 2.2 * 0.42 = 0.924, a little wider than the collider's 0.84, so the picture covers the
        // whole circle.
        look->sprite = templates::SizedSprite(scene, sprite, 2.2f * kRockRadius);
        look->sortingLayerName = templates::kForeground;
        look->sortingOrder = 2;
        return o;
    };
}

// A coin that pops up from a smashed rock and fades.
qt::ObjectTemplate Coin() {
    return [](qt::Scene& scene) {
        qt::GameObject* o = scene.CreateObject("Coin");
        // The picture is a child so that the clip can move it from {0, 0, 0} while the coin itself
        // stays where it was spawned. It rises 1.4 in 0.9 s and fades only after 0.5 s.
        qt::GameObject* face = scene.CreateObject("Face", o);
        auto* look = face->AddComponent<qt::SpriteRenderer>();
        look->sprite = templates::SizedSprite(scene, "fx/coin.svg", 0.45f);
        look->sortingLayerName = templates::kFront;
        auto* pop = o->AddComponent<qt::Animation>();
        qt::AnimationClip clip("CoinPop");
        clip.Position("Face", {{0, {0, 0, 0}}, {0.9f, {0, 1.4f, 0}}});
        clip.Tint("Face", {{0, qt::Color::White()}, {0.5f, qt::Color::White()}, {0.9f, {1, 1, 1, 0}}});
        pop->AddClip(std::move(clip));
        return o;
    };
}

qt::ObjectTemplate GroundDust() {
    return [](qt::Scene& scene) {
        // The first call returns the template and the second runs it, so each puff is a new object
        // and the recolouring never reaches the plain crash effect. The particle system has to sit
        // on the root object, as it is used unchecked.
        qt::GameObject* o = templates::CrashEffect()(scene);
        o->name = "GroundDust";
        o->GetComponent<qt::ParticleSystem>()->startColor = {0.72f, 0.55f, 0.36f, 0.9f};
        return o;
    };
}

// A swing: the hammer turns from upright down to the ground on one side; the pivot is keyed
// too, so each sample puts the body back wherever a contact pushed it.
qt::AnimationClip SwingClip(const char* name, float degrees, std::function<void()> atEnd) {
    qt::AnimationClip clip(name);
    clip.Rotation("", {{0, 0}, {0.22f, degrees}});
    clip.Position("", {{0, glm::vec3(kPivot, 0)}, {0.22f, glm::vec3(kPivot, 0)}});
    // Set at the last key, so atEnd runs when the hammer is fully down.
    clip.Event(0.22f, std::move(atEnd));
    return clip;
}

HammerController* BuildHammer(qt::GameObject* holder, GamePlayScript& gamePlay, StressReceiver& shaker) {
    qt::Scene& scene = holder->scene();
    qt::GameObject* o = scene.CreateObject("Hammer", holder);
    o->transform().SetLocalPosition(glm::vec3(kPivot, 0));
    AddSprite(o, "HammerLook", "rockmode/hammer.svg", 1.4f, {0, 1.76f, 0}, templates::kForeground, 4);
    auto* body = o->AddComponent<qt::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    body->SetMass(100000);
    body->SetDrag(50);
    auto* head = o->AddComponent<qt::BoxCollider2D>(glm::vec2(1.3f, 0.8f));
    head->SetOffset({0, 3.18f});
    head->SetCollisionGroup(kKeepGroup);
    auto* hammer = o->AddComponent<HammerController>();
    qt::Ref<HammerController> ref(hammer);
    auto* animation = o->AddComponent<qt::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(SwingClip(Clips::TapLeftAnimation, 118, [ref] {
        if (ref) ref->leftAnimIsComplete();
    }));
    animation->AddClip(SwingClip(Clips::TapRightAnimation, -118, [ref] {
        if (ref) ref->rightAnimIsComplete();
    }));
    auto source = [&](const char* name) {
        qt::GameObject* s = scene.CreateObject(name, o);
        return s->AddComponent<qt::AudioSource>();
    };
    hammer->shaker = &shaker;
    hammer->gamePlay = &gamePlay;
    hammer->_animation = animation;
    hammer->audioSourceRotateHammer = source("RotateSound");
    hammer->audioSourceStoneHit = source("StoneHitSound");
    hammer->audioSourceGroundHit = source("GroundHitSound");
    hammer->groundHit = MakeGameClip(Sounds::GroundHitSound, scene.log());
    hammer->StoneHit = MakeGameClip(Sounds::hammerHit, scene.log());
    hammer->hammerRotate = MakeGameClip(Sounds::ThrowingSound, scene.log());
    hammer->RockBrokenPaticles = templates::BreakEffect({0.7f, 0.68f, 0.64f, 1});
    hammer->GroundPaticles = GroundDust();
    hammer->Coin = Coin();
    hammer->speed = 1;
    return hammer;
}

// follow -> look pivot (turned by drags) -> showcase rig (orbits in the title view) -> camera.
// While the rig orbits it places itself; in play it sits behind the pivot, so a turn of the
// pivot slides the view a little sideways.
struct CameraRig {
    // The rig goes to the HUD, which switches its orbit, and the camera to GamePlayScript.
    qt::GameObject* showcase;
    qt::Camera* camera;
};

CameraRig BuildCamera(qt::Scene& scene, qt::GameObject* focus) {
    qt::GameObject* follow = scene.CreateObject("CameraFollow");
    follow->AddComponent<CameraCustomFollow2d>();
    qt::GameObject* pivot = scene.CreateObject("LookPivot", follow);
    pivot->transform().SetLocalPosition(kViewCentre);
    AddDragLook(pivot, 3);
    qt::GameObject* showcase = scene.CreateObject("ShowcaseRig", pivot);
    showcase->transform().SetLocalPosition(kRockPlayOffset);
    AddOrbit(showcase, focus, 0.4f, 2);
    qt::GameObject* o = scene.CreateObject("RockCamera", showcase);
    auto* camera = o->AddComponent<qt::Camera>();
    camera->orthographicSize = 4.6f;
    camera->fillScreen = true;
    o->AddComponent<StressReceiver>()->shakeing = 0.25f;
    return {showcase, camera};
}

qt::GameObject* SpawnPoint(qt::GameObject* arena, const char* name, float x) {
    qt::GameObject* p = arena->scene().CreateObject(name, arena);
    // 0.42 + 0.05 = 0.47, so a rock placed here starts 0.05 clear of the ground instead of
    // overlapping it.
    p->transform().SetLocalPosition({x, kRockRadius + 0.05f, 0});
    return p;
}

}  // namespace

void BuildRockSmashScene(qt::Scene& scene) {
    // Made before the mode's components, so the SDK starts and knows its units before the
    // controller's first frame asks for a video.
    AdsManager::EnsureInstance();
    SoundManagerScript* sound = BuildSoundRig(scene, "gameplayMusic");
    qt::GameObject* arena = scene.CreateObject("Arena");
    arena->SetActive(false);  // the controller opens the arena as its level
    qt::GameObject* focus = scene.CreateObject("ArenaFocus", arena);
    focus->transform().SetPosition(kViewCentre);
    CameraRig rig = BuildCamera(scene, focus);

    qt::GameObject* managers = scene.CreateObject("GameManager");
    auto* flow = managers->AddComponent<LevelFlow>();
    auto* gamePlay = managers->AddComponent<GamePlayScript>();
    auto* results = managers->AddComponent<GameOverScript>();
    auto* rocks = managers->AddComponent<RockManager>();
    gamePlay->flow = flow;
    results->flow = flow;
    qt::Ref<LevelFlow> run(flow);
    flow->offerDeclined = [run](VideoType) {
        if (run) run->Fail();  // the castle was hit: without the video the run is over
    };
    qt::Ref<RockManager> waves(rocks);
    flow->videoWatched = [waves](VideoType reward) {
        if (waves && reward == VideoType::revive) waves->Revive();  // the castle's wave again
    };
    gamePlay->soundManager_Script = sound;
    gamePlay->gameOverScript = results;
    gamePlay->GameplayCamera = rig.camera;

    BuildBackdrop(arena);
    BuildGround(arena);
    BuildCastle(arena, *gamePlay);
    // The controller opens one level and one car; in this mode they are the arena and the
    // hammer's stand, whichever numbers the game state holds.
    qt::GameObject* stand = scene.CreateObject("HammerStand");
    stand->SetActive(false);
    HammerController* hammer = BuildHammer(stand, *gamePlay, *rig.camera->GetComponent<StressReceiver>());
    gamePlay->Levels.assign(GameCounts::levels, qt::Ref<qt::GameObject>(arena));
    gamePlay->LevelsSkyColor.assign(GameCounts::levels, kSky);
    gamePlay->Cars.assign(GameCounts::cars, qt::Ref<qt::GameObject>(stand));

    rocks->gamePlay = gamePlay;
    rocks->waves = RockSmashWaves();
    rocks->LeftStones = {Rock("rockmode/boulder1.svg"), Rock("rockmode/boulder2.svg"), Rock("rockmode/boulder3.svg")};
    rocks->RightStones = {Rock("rockmode/boulder3.svg"), Rock("rockmode/boulder1.svg"), Rock("rockmode/boulder2.svg")};
    rocks->LeftSpawnPoint = SpawnPoint(arena, "LeftSpawnPoint", -kSpawnX);
    rocks->RightSpawnPoint = SpawnPoint(arena, "RightSpawnPoint", kSpawnX);

    RockHudParts parts{gamePlay, results, rocks, hammer, sound, rig.showcase};
    BuildRockSmashHud(scene, parts);
    AddAdListener(scene, nullptr, nullptr, flow);
    ui::WarmScreens(scene);
}
