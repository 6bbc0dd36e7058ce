/*
 * Answers questions about the running level for code that should not touch its components. The
 * constructor looks up the three main components once; after that each call reads their present
 * state, and targets and stones come back as plain copies that do not follow later changes. Check
 * Valid() first, because the other methods mostly dereference those components unchecked.
 */
#include "gameplay/LevelView.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "gameplay/BombTriggerScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/PropsScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/StoneManager.h"
#include "results/GameOverScript.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"

namespace {
bool Shown(const qt::Ref<qt::GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

LevelView::LevelView(qt::Scene& scene)
    : scene_(&scene), gamePlay_(scene.FindObjectOfType<GamePlayScript>()),
      props_(scene.FindObjectOfType<PropsManagerScript>()), stones_(scene.FindObjectOfType<StoneManager>()) {}

bool LevelView::Valid() const { return gamePlay_ && props_ && stones_ && gamePlay_->flow; }

const LevelFlow& LevelView::Flow() const { return *gamePlay_->flow; }

int LevelView::Level() const { return GameConstants::levelNo; }

qt::GameObject* LevelView::Car() const {
    // carNo counts from 1. A value of 0 wraps to a huge index, so the single bounds check below
    // rejects it too and yields null.
    size_t index = size_t(GameConstants::carNo - 1);
    return index < gamePlay_->Cars.size() ? gamePlay_->Cars[index].Get() : nullptr;
}

const qt::Rigidbody2D* LevelView::CarBody() const {
    qt::GameObject* car = Car();
    return car ? car->GetComponent<qt::Rigidbody2D>() : nullptr;
}

std::vector<TargetView> LevelView::Targets() const {
    std::vector<TargetView> targets;
    for (const auto& ref : props_->CurrentLevel().LevelProps) {
        qt::GameObject* p = ref.Get();
        // References that no longer point to an object are skipped, so the result can be shorter
        // than LevelProps.
        if (!p) continue;
        TargetView t;
        t.object = p;
        t.position = glm::vec2(p->transform().Position());
        if (auto* box = p->GetComponent<qt::BoxCollider2D>()) t.half = box->size() * 0.5f;
        auto* script = p->GetComponent<PropsScript>();
        // Without the script the present height stands in for the resting height.
        t.restY = script ? script->restY : t.position.y;
        targets.push_back(t);
    }
    return targets;
}

int LevelView::StonesLeft() const { return stones_->TotalStones; }

// Returns the first stone found that is ready to be pulled; one being held or already released
// does not count, so this is empty during a throw unless another stone waits.
std::optional<StoneView> LevelView::WaitingStone() const {
    for (SlingShotScript* s : scene_->FindObjectsOfType<SlingShotScript>()) {
        StoneView v = ViewOf(*s);
        if (v.waiting) return v;
    }
    return std::nullopt;
}

// Follows one particular stone in whatever state it is, also after release, when WaitingStone
// passes it over. Null or an object without a slingshot gives no value.
std::optional<StoneView> LevelView::Stone(const qt::GameObject* stone) {
    auto* sling = stone ? stone->GetComponent<SlingShotScript>() : nullptr;
    if (!sling) return std::nullopt;
    return ViewOf(*sling);
}

StoneView LevelView::ViewOf(const SlingShotScript& s) {
    StoneView v;
    v.object = &s.gameObject();
    v.position = glm::vec2(s.transform().Position());
    if (s.rigidbody2d) v.velocity = s.rigidbody2d->velocity();
    if (s.catapult) v.anchor = glm::vec2(s.catapult->transform().Position());
    v.reach = s.maxStretch;
    v.radius = s.circle ? s.circle->radius() : 0.2f;
    // Squared angular frequency, (2πf)², which is the spring's stiffness per unit of mass: 2 Hz
    // gives about 158, so a stretch of 1 pulls with an acceleration of about 158.
    if (s.spring) v.stiffness = std::pow(glm::two_pi<float>() * s.spring->frequency(), 2.0f);
    auto* area = s.bombScript ? s.bombScript->GetComponent<qt::CircleCollider2D>() : nullptr;
    v.blastRadius = area ? area->radius() : 0.0f;
    // Every condition is needed: not let go, not under the finger, its body still kinematic, and
    // both catapult and spring present to throw it.
    v.waiting =
        !s.isReleased && !s.clickedOn && s.rigidbody2d && s.rigidbody2d->isKinematic() && s.catapult && s.spring;
    v.released = s.isReleased;
    auto* look = s.GetComponent<qt::SpriteRenderer>();
    // A stone counts as spent once its picture is switched off, though the object still exists;
    // without a renderer it never does.
    v.spent = look && !look->enabled();
    return v;
}

bool LevelView::OfferOpen() const { return Shown(gamePlay_->gameOverScript->revive_Dialog); }

bool LevelView::PauseOpen() const { return Shown(gamePlay_->pauseDialog_UI); }

bool LevelView::ObjectiveOpen() const { return Shown(gamePlay_->objective_UI); }

bool LevelView::ResultsOpen() const { return Shown(gamePlay_->gameOverScript->gameOver_Dialog); }

bool LevelView::RateUsOpen() const { return Shown(gamePlay_->gameOverScript->rateUs_Dialog); }

bool LevelView::Won() const { return Flow().Completed(); }

// Zero until the level is completed, whatever starsEarned holds by then.
int LevelView::Stars() const { return Won() ? gamePlay_->gameOverScript->starsEarned : 0; }
