#pragma once
// The phone's back key (Escape) in a level, and the level put away. Back does what the topmost
// screen's way out does (an offer's "no thanks", the results' menu, the pause dialog's resume);
// in play it opens the pause dialog; during a video it does nothing. Put away (the app left,
// the window hidden or unfocused, the phone turned upright) while in play, the level pauses
// under its dialog, so that is what the player comes back to; any screen of the table already
// holds the level, and stays. Sits on the gameplay manager object; main thread only.
#include <functional>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"

class GamePlayScript;

class BackKeyScript : public qt::Component {
public:
    struct Screen {
        qt::Ref<qt::GameObject> shown;
        std::function<void()> back;  // empty: back does nothing while it is shown
    };
    qt::Ref<GamePlayScript> gamePlay;
    std::vector<Screen> screens;  // topmost first

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Back();
    void PutAway();

private:
    const Screen* Topmost() const;
    bool VideoShowing() const;

    size_t putAwayToken_ = 0;
};
