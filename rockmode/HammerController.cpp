/*
 * Drives the hammer from two flags, one for each side. Keys and tap buttons set them, Update turns
 * them into swings, and the two animation-complete methods clear them; nothing in this class calls
 * those, so they must be called from outside. Swing remembers its clip in animationName, and
 * GotoIdlePosition uses that name to play the clip back. Hits and finished swings switch the
 * camera shake on, and going idle switches it off.
 */
#include "rockmode/HammerController.h"

#include "gameplay/GamePlayScript.h"
#include "gameplay/StressReceiver.h"
#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collision2D.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

void HammerController::Update() {
    qt::Input& input = engine().input();
    bool left = input.GetKeyDown(qt::Key::A);
    bool right = input.GetKeyDown(qt::Key::D);
    if (left) left_anim_playing = true;
    if (right) right_anim_playing = true;
    if (!left && !right) GotoIdlePosition();
    // Left and right together cancel out: both flags are dropped and no swing starts in this
    // frame.
    if (left_anim_playing && right_anim_playing) {
        left_anim_playing = false;
        right_anim_playing = false;
    } else if (left_anim_playing) {
        OnTapLeft();
    } else if (right_anim_playing) {
        OnTapRight();
    } else {
        GotoIdlePosition();
    }
}

void HammerController::OnTapLeftButton() { left_anim_playing = true; }

void HammerController::OnTapRightButton() { right_anim_playing = true; }

void HammerController::leftAnimIsComplete() {
    left_anim_playing = false;
    shaker->shakeBool = true;
}

void HammerController::rightAnimIsComplete() {
    right_anim_playing = false;
    shaker->shakeBool = true;
}

void HammerController::OnTapLeft() { Swing(Clips::TapLeftAnimation); }

void HammerController::OnTapRight() { Swing(Clips::TapRightAnimation); }

void HammerController::Swing(const std::string& clip) {
    // Set before each swing, because the return to rest leaves the clip's speed negative.
    _animation->State(clip).speed = speed;
    _animation->Play(clip);
    animationName = clip;
    PlaySound(audioSourceRotateHammer.Get(), hammerRotate);
}

void HammerController::GotoIdlePosition() {
    if (animationName != "") {
        qt::AnimationState& state = _animation->State(animationName);
        // A negative speed needs the time at the end of the clip, so that it runs from the last
        // pose back to the first.
        state.speed = -speed;
        state.SetTime(state.length());
        _animation->Play(animationName);
        // Forgetting the name makes the return start once; otherwise each idle frame would set the
        // clip back to its end.
        animationName = "";
    }
    shaker->shakeBool = false;
}

void HammerController::PlaySound(qt::AudioSource* audioSource, const std::shared_ptr<qt::AudioClip>& clip) {
    // With sound off the source is not touched, so it also keeps its earlier clip.
    if (!GameConstants::isSound) return;
    audioSource->clip = clip;
    audioSource->Play();
}

void HammerController::OnCollisionEnter2D(const qt::Collision2D& collision) {
    // Without a contact point the effects fall back to the origin.
    glm::vec2 at = collision.contactCount() > 0 ? collision.GetContact(0).point : glm::vec2(0);
    if (collision.gameObject->CompareTag(Tags::Base)) {
        Instantiateparticles(GroundPaticles, at.x, at.y, 0);
        shaker->shakeBool = true;
        PlaySound(audioSourceGroundHit.Get(), groundHit);
    }
    if (collision.gameObject->CompareTag(Tags::Rock)) SmashRock(*collision.gameObject, at);
}

void HammerController::SmashRock(qt::GameObject& rock, glm::vec2 at) {
    Instantiateparticles(RockBrokenPaticles, at.x, at.y, 0);
    // This coin lies at depth 0 and needs its own removal. The second one below goes through
    // Instantiateparticles, which places it at -16 and removes it itself.
    qt::GameObject* coin = scene().Instantiate(Coin, {at, 0});
    StartCoroutine(DestroyInstantiatedObejcts(coin));
    Instantiateparticles(Coin, at.x, at.y, 0);
    scene().Destroy(&rock);
    shaker->shakeBool = true;
    PlaySound(audioSourceStoneHit.Get(), StoneHit);
    // Each rock counts 1 for the score and 10 for the gold, so three rocks add 3 and 30.
    gamePlay->score += 1;
    gamePlay->GoldCollected += 10;
}

void HammerController::OnCollisionExit2D(const qt::Collision2D& collision) {
    if (collision.gameObject->CompareTag(Tags::Base)) shaker->shakeBool = false;
}

// The last argument is ignored: the copies are placed at depth -16 whatever the caller passes.
void HammerController::Instantiateparticles(const qt::ObjectTemplate& obj, float pos_x, float pos_y, float) {
    qt::GameObject* copy = scene().Instantiate(obj, {pos_x, pos_y, -16});
    StartCoroutine(DestroyInstantiatedObejcts(copy));
}

qt::Routine HammerController::DestroyInstantiatedObejcts(qt::Ref<qt::GameObject> obj) {
    co_await qt::WaitForSeconds(1);
    // The object may have been destroyed during the second of waiting, so the reference is tested
    // again before use.
    if (obj) scene().Destroy(obj.Get());
}
