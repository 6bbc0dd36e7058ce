#pragma once
// Runs the waves of the rock-smash mode: announces each wave, spawns each side's rocks on a
// timer and pushes them towards the castle, and starts the next wave once a wave is cleared.
// Its entry points are for the mode's buttons; nothing starts a wave by itself.
#include <random>
#include <string>
#include <vector>

#include "rockmode/RockWaves.h"
#include "runtime/anim/Animation.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/UIText.h"

class GamePlayScript;

class RockManager : public qt::Component {
public:
    qt::Ref<GamePlayScript> gamePlay;
    std::vector<RockWaves> waves;
    std::vector<qt::ObjectTemplate> LeftStones;
    std::vector<qt::ObjectTemplate> RightStones;
    qt::Ref<qt::GameObject> LeftSpawnPoint;
    qt::Ref<qt::GameObject> RightSpawnPoint;
    qt::Ref<qt::UIText> WaveText;
    qt::Ref<qt::Animation> _animation;
    int WaveNoForText = 1;
    int wave_no = 1;
    bool StartWaveOnlyOnce = false;

    void Start() override;
    void Update() override;

    void RestartGame();
    void MainMenu();
    void Revive();
    void ShowWaveCompleteText(int waveNo);

    bool isWaveComplete();
    void WaveRocksCompletelyDestroyed();
    void ResetAllWavesVariables();
    void DestroyAllRocks(qt::GameObject* point);
    void ResetAllVariables();
    void DisplayTextAnimation(const std::string& Text);
    qt::Routine StartDeployingWaves();
    qt::Routine Instantiate_Left_Stones();
    qt::Routine Instantiate_Right_Stones();
    qt::Routine InstantiateDelayLeft(qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value, float delay);
    qt::Routine InstantiateDelayRight(qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value, float delay);

private:
    RockWaves& CurrentWave() { return waves[static_cast<size_t>(wave_no - 1)]; }
    // [0, count - 1): the last template is spare, unless it is the only one.
    int PickTemplate(size_t count);
    // A rock pushed by force, made as a child of the spawn point.
    void SpawnRock(const qt::ObjectTemplate& obj, qt::GameObject& pos, glm::vec2 force);
    void ResetCounters();
    qt::Routine SpawnSide(bool left, qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value, float delay);

    std::mt19937 random_{20240611u};  // fixed seed: a headless run repeats exactly
};
