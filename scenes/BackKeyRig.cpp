/*
 * Puts the back-key component on the managers object and ties it to a newly built rotate hint,
 * whose whenShown runs PutAway.
 */
#include "scenes/BackKeyRig.h"

#include "gameplay/GamePlayScript.h"
#include "scenes/Bind.h"
#include "scenes/RotateHintCard.h"
#include "tools/RotateHint.h"

BackKeyScript* AddBackKey(qt::GameObject* managers, GamePlayScript& gamePlay,
                          std::vector<BackKeyScript::Screen> screens) {
    auto* back = managers->AddComponent<BackKeyScript>();
    back->gamePlay = &gamePlay;
    RotateHint* hint = BuildRotateHint(managers->scene());
    hint->whenShown = Bind(back, &BackKeyScript::PutAway);
    // Under the card and under a pending load, back has nothing to do.
    back->screens = {{hint->card, {}}, {gamePlay.LoadingImage, {}}};
    // Appended last, since the list runs topmost first and the two entries above must precede the
    // dialogs.
    back->screens.insert(back->screens.end(), screens.begin(), screens.end());
    return back;
}
