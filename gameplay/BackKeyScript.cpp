/*
 * Turns Escape and the engine's put-away event into actions on the level. Both paths give way to a
 * video first and then look for the first active entry in screens; only when there is none do they
 * reach gamePlay.
 */
#include "gameplay/BackKeyScript.h"

#include "gameplay/GamePlayScript.h"
#include "runtime/engine/Engine.h"
#include "state/LevelFlow.h"

void BackKeyScript::OnEnable() {
    // The callback tests its Ref, so it does nothing if the component is gone when the event
    // fires.
    qt::Ref<BackKeyScript> self(this);
    putAwayToken_ = engine().onPutAway.AddListener([self] {
        if (self) self->PutAway();
    });
}

void BackKeyScript::OnDisable() {
    engine().onPutAway.RemoveListener(putAwayToken_);
    putAwayToken_ = 0;
}

void BackKeyScript::Update() {
    if (engine().input().GetKeyDown(qt::Key::Escape)) Back();
}

void BackKeyScript::Back() {
    if (VideoShowing()) return;
    if (const Screen* screen = Topmost()) {
        // A shown screen uses up the key even without an action, so the pause dialog does not open
        // over it.
        if (screen->back) screen->back();
        return;
    }
    gamePlay->PauseButton_OnClick();
}

void BackKeyScript::PutAway() {
    if (VideoShowing() || Topmost()) return;
    gamePlay->PutAway();
}

const BackKeyScript::Screen* BackKeyScript::Topmost() const {
    for (const Screen& s : screens)
        if (s.shown && s.shown->activeInHierarchy()) return &s;
    return nullptr;
}

// Between "watch" and the card coming up, and under the card.
bool BackKeyScript::VideoShowing() const { return gamePlay->flow->VideoShowing(); }
