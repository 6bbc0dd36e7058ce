#include "scenes/GamePlayScene.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "frontend/GameClips.h"
#include "gameplay/CameraCustomFollow2d.h"
#include "gameplay/ConsentHold.h"
#include "gameplay/DebrisPool.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/ShotTrace.h"
#include "gameplay/StoneManager.h"
#include "gameplay/StressReceiver.h"
#include "results/GameOverScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Camera.h"
#include "scenes/AdRig.h"
#include "scenes/BackKeyRig.h"
#include "scenes/Bind.h"
#include "scenes/GameplayCars.h"
#include "scenes/GameplayHud.h"
#include "scenes/GameplaySettings.h"
#include "scenes/GameplayTemplates.h"
#include "scenes/GameplayWorld.h"
#include "scenes/LevelData.h"
#include "scenes/SoundRig.h"
#include "scenes/UiKit.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelFlow.h"

namespace {

constexpr glm::vec2 kCarStart{0, 0};  // on the road; each car adds its own ride height

// The follow moves the rig; the camera inside it shakes, so the follow never undoes a shake.
qt::GameObject* BuildCamera(qt::Scene& scene, const GameplaySettings& settings) {
    qt::GameObject* rig = scene.CreateObject("GameplayCameraRig");
    rig->transform().SetPosition(glm::vec3(kCarStart, 0) - settings.followOffset);
    rig->AddComponent<CameraCustomFollow2d>()->offset = settings.followOffset;
    qt::GameObject* o = scene.CreateObject("GameplayCamera", rig);
    auto* camera = o->AddComponent<qt::Camera>();
    camera->orthographicSize = settings.cameraSize;
    camera->fillScreen = true;  // the 3:2 frame sets the scale; any wider or taller screen sees more road
    o->AddComponent<StressReceiver>()->shakeing = settings.shakeing;
    return o;
}

// The broken props' pieces, in front of the props, meeting only the road.
DebrisPool* BuildDebris(qt::Scene& scene) {
    // The category says what the pieces are and the mask what they may touch. With only the ground
    // layer in the mask, they do not push cars, stones or each other.
    auto* pool = scene.CreateObject("Debris")->AddComponent<DebrisPool>();
    pool->category = templates::kDebrisLayer;
    pool->mask = templates::kGroundLayer;
    pool->sortingLayerName = templates::kMiddle;
    pool->sortingOrder = 6;
    return pool;
}

}  // namespace

void BuildGamePlayScene(qt::Scene& scene) {
    qt::Engine& engine = scene.engine();
    const GameData& data = SharedGameData(engine.log());
    const GameplaySettings settings = LoadGameplaySettings("gameplay.json", engine.log());
    // Made before the game's components, so the SDK starts and knows its units before the
    // gameplay's first frame asks for a video (when the game starts straight into gameplay).
    AdsManager::EnsureInstance();

    qt::GameObject* cameraObject = BuildCamera(scene, settings);
    SoundManagerScript* sound = BuildSoundRig(scene, "gameplayMusic");
    sound->CarSound = MakeGameClip(Sounds::CarSound, scene.log());

    qt::GameObject* managers = scene.CreateObject("GameManager");
    auto* flow = managers->AddComponent<LevelFlow>();
    managers->AddComponent<ConsentHold>()->flow = flow;
    auto* gamePlay = managers->AddComponent<GamePlayScript>();
    auto* props = managers->AddComponent<PropsManagerScript>();
    auto* stones = managers->AddComponent<StoneManager>();
    auto* results = managers->AddComponent<GameOverScript>();
    qt::GameObject* traceObject = scene.CreateObject("ShotTrace");
    auto* trace = traceObject->AddComponent<ShotTrace>();
    trace->dot = templates::SizedSprite(scene, "fx/particle_soft.svg", 0.16f);
    stones->trace = trace;

    gamePlay->soundManager_Script = sound;
    gamePlay->gameOverScript = results;
    gamePlay->flow = flow;
    results->flow = flow;
    gamePlay->GameplayCamera = cameraObject->GetComponent<qt::Camera>();
    props->soundManager = sound;
    props->gamePlay = gamePlay;
    props->debris = BuildDebris(scene);
    props->stoneManager = stones;
    // Only the level played is built: a level's end loads the scene again for the next one.
    // The others stay empty, so that a level's number still finds its place.
    const int played = std::clamp(GameConstants::levelNo, 1, GameCounts::levels);
    props->props.resize(size_t(GameCounts::levels));
    for (int n = 1; n <= GameCounts::levels; ++n) {
        if (n != played) {
            gamePlay->Levels.emplace_back(EmptyLevel(scene, n));
            gamePlay->LevelsSkyColor.push_back(qt::Color::Black());
            continue;
        }
        const LevelSpec& level = SharedLevel(n, engine.log());
        gamePlay->Levels.emplace_back(BuildLevel(scene, n, level, data, cameraObject, props->props[size_t(n - 1)]));
        CoverWithGround(*cameraObject->GetComponent<qt::Camera>(), level);
        gamePlay->LevelsSkyColor.push_back(level.sky);
    }

    stones->soundManager = sound;
    stones->gamePlayScript = gamePlay;
    stones->propsManagerScript = props;
    stones->shaker = cameraObject->GetComponent<StressReceiver>();
    stones->Stones = {templates::Stone(settings), templates::Bomb(settings)};
    stones->StoneSoundEffect = settings.StoneSoundEffect;
    stones->BombCounterFillValue = settings.BombCounterFillValue;
    for (size_t i = 0; i < data.cars.size(); ++i) {
        BuiltCar car = BuildCar(scene, int(i), data.cars[i], kCarStart);
        gamePlay->Cars.emplace_back(car.root);
        stones->stonesData.push_back(car.slingshot);
        LoadFirstStone(scene, car.slingshot, *stones, stones->Stones[0]);
    }
    const size_t car = size_t(std::clamp(GameConstants::carNo, 1, int(data.cars.size())) - 1);
    BuildGameplayHud(scene, *gamePlay, *results, *sound, settings, cameraObject,
                     data.cars.empty() ? "" : data.cars[car].bodySprite);
    AddBackKey(managers, *gamePlay,
               {{results->rateUs_Dialog, Bind(results, &GameOverScript::RateUs_No)},
                {results->revive_Dialog, Bind(results, &GameOverScript::Revive_No)},
                {results->gameOver_Dialog, Bind(results, &GameOverScript::MainMenuButton_OnClick)},
                {gamePlay->pauseDialog_UI, Bind(gamePlay, &GamePlayScript::ResumeButton_OnClick)},
                // Back takes the objective panel away, as its only button does.
                {gamePlay->objective_UI, Bind(gamePlay, &GamePlayScript::OkObjectiveButton_OnClick)}});
    AddAdListener(scene, stones, props, flow);
    ui::WarmScreens(scene);
}
