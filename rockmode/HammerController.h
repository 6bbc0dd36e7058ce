#pragma once
// The hammer of the rock-smash mode: turns the A and D keys and the tap buttons into left and
// right swings (two clips of its Animation), plays each swing back to rest, and smashes the
// rocks it touches: a burst, two coins, a camera shake and a point for the score.
#include <memory>
#include <string>

#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"

class StressReceiver;
class GamePlayScript;

class HammerController : public qt::Component {
public:
    qt::Ref<StressReceiver> shaker;
    qt::Ref<GamePlayScript> gamePlay;
    qt::Ref<qt::Animation> _animation;
    qt::Ref<qt::AudioSource> audioSourceRotateHammer;
    qt::Ref<qt::AudioSource> audioSourceStoneHit;
    qt::Ref<qt::AudioSource> audioSourceGroundHit;
    std::shared_ptr<qt::AudioClip> groundHit;
    std::shared_ptr<qt::AudioClip> StoneHit;
    std::shared_ptr<qt::AudioClip> hammerRotate;
    qt::ObjectTemplate RockBrokenPaticles;
    qt::ObjectTemplate GroundPaticles;
    qt::ObjectTemplate Coin;
    float speed = 1;
    std::string animationName = "";
    bool left_anim_playing = false;
    bool right_anim_playing = false;

    void Update() override;
    void OnCollisionEnter2D(const qt::Collision2D& collision) override;
    void OnCollisionExit2D(const qt::Collision2D& collision) override;

    void OnTapLeftButton();
    void OnTapRightButton();
    void leftAnimIsComplete();
    void rightAnimIsComplete();
    void OnTapLeft();
    void OnTapRight();
    void GotoIdlePosition();
    void PlaySound(qt::AudioSource* audioSource, const std::shared_ptr<qt::AudioClip>& clip);
    void Instantiateparticles(const qt::ObjectTemplate& obj, float pos_x, float pos_y, float pos_z);
    qt::Routine DestroyInstantiatedObejcts(qt::Ref<qt::GameObject> obj);

private:
    void Swing(const std::string& clip);
    void SmashRock(qt::GameObject& rock, glm::vec2 at);
};
