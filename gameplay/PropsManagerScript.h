#pragma once
// Keeps every level's list of standing props, draws the level progress bar, and decides
// when the level is complete or failed.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "state/GameConstants.h"
#include "state/ReviveReward.h"

class DebrisPool;
class SoundManagerScript;
class GamePlayScript;
class PropsScript;
class StoneManager;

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
    qt::Ref<DebrisPool> debris;  // where broken props fly apart
    qt::Ref<StoneManager> stoneManager;  // its shaker and shake routine
    float crashBeat = 0.6f;  // seconds between a crash and the revive offer
    float afterDecline = 0.5f;  // seconds between an unpaid revive and the results

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemovePropFromList(qt::GameObject* obj);
    // `obj` is one of the current level's props still standing.
    bool Standing(const qt::GameObject* obj);
    void SettleAbove(qt::GameObject* broken);
    void CheckLevelComplete();
    void CheckLevelFailed(float delay = 2);
    void ReviveFromCollision() override;
    // The car ran into `prop` at `contact` with `blow` (its velocity against the prop): the
    // impact shows at once; with a video ready the revive is offered after a short beat,
    // otherwise the level fails.
    void CarRanInto(PropsScript* prop, glm::vec2 contact, glm::vec2 blow);

    Props& CurrentLevel();

private:
    void Impact(PropsScript& prop, glm::vec2 blow);
    qt::Routine OfferAfterBeat(float beat);
    void OfferDeclined(VideoType declined);
};
