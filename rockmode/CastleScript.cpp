/*
 * Answers each rock that hits the castle with two effects at the point of contact and removes the
 * rock. While the game is started, the hit first goes to StopRun, which fails the level through
 * the shared LevelFlow.
 */
#include "rockmode/CastleScript.h"

#include "gameplay/GamePlayScript.h"
#include "results/GameOverScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/physics/Collision2D.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "state/Tags.h"

void CastleScript::OnCollisionEnter2D(const qt::Collision2D& collision) {
    if (!collision.gameObject->CompareTag(Tags::Rock)) return;
    if (GameConstants::isGameStarted) StopRun();
    // A collision without contact points puts the effects at the origin instead of reading a
    // missing contact.
    glm::vec2 at = collision.contactCount() > 0 ? collision.GetContact(0).point : glm::vec2(0);
    scene().Instantiate(RockBrokenPaticles, {at, -16});
    scene().Instantiate(BoomParticles, {at, -16});
    scene().Destroy(collision.gameObject);
}

void CastleScript::StopRun() {
    LevelFlow& flow = *gamePlay->flow;
    flow.Fail();
    // The failure above stands whatever happens here. The flow is asked for an offer only if a
    // video is loaded, and the dialog opens only if it accepts.
    if (!GameConstants::isLoaded || !flow.Offer(VideoType::revive)) return;
    gamePlay->gameOverScript->revive_Dialog->SetActive(true);
}
