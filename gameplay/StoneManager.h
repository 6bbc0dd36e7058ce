#pragma once
// Counts the level's stones, puts the next stone (or bomb) into the chosen car's slingshot,
// owns the bomb meter, and offers extra stones when they run out.
#include <array>
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/render/LineRenderer.h"
#include "state/StoneReward.h"

class SoundManagerScript;
class GamePlayScript;
class PropsManagerScript;
class ShotTrace;
class StressReceiver;

// One car's slingshot.
struct StonesData {
    std::string name;
    qt::Ref<qt::GameObject> parent;
    qt::Ref<qt::LineRenderer> backLineRenderer;
    qt::Ref<qt::LineRenderer> frontLineRenderer;
};

class StoneManager : public StoneReward {
public:
    qt::Ref<SoundManagerScript> soundManager;
    qt::Ref<GamePlayScript> gamePlayScript;
    qt::Ref<PropsManagerScript> propsManagerScript;
    qt::Ref<StressReceiver> shaker;
    qt::Ref<ShotTrace> trace;  // the last shot's path, until the next pull
    std::array<qt::ObjectTemplate, 2> Stones;
    std::vector<StonesData> stonesData;
    std::array<std::string, 2> StoneSoundEffect;
    int BombCounterFillValue = 3;
    int TotalStones = 0;
    int BombCounter = 0;
    int Stone_Ins_Index = 0;
    float value = 0;

    void Start() override;
    void Update() override;
    void NextStone();
    qt::Routine InstantiateNextStone(float time);
    qt::Routine ReviveDialogueDelay(float time);
    qt::Routine StopShakeDelay(float time);
    void StopCameraShake();
    qt::Routine GiveStones(float time, int stones) override;
};
