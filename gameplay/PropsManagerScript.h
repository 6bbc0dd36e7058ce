#pragma once
// Keeps every level's list of standing props, draws the level progress bar, and decides
// when the level is complete or failed.
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "state/ReviveReward.h"

class SoundManagerScript;
class GamePlayScript;

// One level's props that are still standing.
struct Props {
    std::string LevelName;
    std::vector<qt::Ref<qt::GameObject>> LevelProps;
};

class PropsManagerScript : public ReviveReward {
public:
    qt::Ref<SoundManagerScript> soundManager;
    qt::Ref<GamePlayScript> gamePlay;
    std::vector<Props> props;
    float TotalProps = 0;

    void Start() override;
    void Update() override;
    void RemovePropFromList(qt::GameObject* obj);
    void SettleAbove(qt::GameObject* broken);
    void CheckLevelComplete();
    void CheckLevelFailed();
    void ReviveFromCollision() override;

    Props& CurrentLevel();
};
