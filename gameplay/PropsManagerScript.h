#pragma once
// Keeps every level's list of standing props, draws the level progress bar, and decides
// when the level is complete or failed.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "state/GameConstants.h"
#include "state/ReviveReward.h"

class SoundManagerScript;
class GamePlayScript;
class PropsScript;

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

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemovePropFromList(qt::GameObject* obj);
    void SettleAbove(qt::GameObject* broken);
    void CheckLevelComplete();
    void CheckLevelFailed();
    void ReviveFromCollision() override;
    // The revive offer opened when the car ran into `prop` at `contact`: if it ends unpaid,
    // that crash takes its course.
    void OfferedAt(PropsScript* prop, glm::vec2 contact);

    Props& CurrentLevel();

private:
    void OfferDeclined(VideoType declined);

    qt::Ref<PropsScript> crashedInto_;
    glm::vec2 crashContact_{0, 0};
};
