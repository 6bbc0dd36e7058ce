/*
 * Builds the rock-smash screens on one canvas and hands the pieces to the scripts that drive them:
 * GamePlayScript, GameOverScript, RockManager and RockHudScript get pointers to the labels,
 * dialogs and animations made here. Moves between the title card and a run go through one shared
 * Flow, which the PLAY, RETRY, MENU and TITLE buttons and the back key call. Flow switches the
 * camera rig, the title card and the swing buttons together with RockManager's state. Build order
 * matters, because the title card needs a Flow to call and the Flow needs the finished title card.
 */
#include "scenes/RockSmashHud.h"

#include <memory>

#include "frontend/SoundManagerScript.h"
#include "gameplay/GamePlayScript.h"
#include "results/GameOverScript.h"
#include "rockmode/HammerController.h"
#include "rockmode/RockHudScript.h"
#include "rockmode/RockManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/core/Time.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "scenes/BackKeyRig.h"
#include "scenes/Bind.h"
#include "scenes/GameplayHud.h"
#include "scenes/UiKit.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "tools/AnimationHandler.h"
#include "tools/HiResScreenShots.h"
#include "tools/OrbitCamera.h"

using ui::At;
using ui::Fill;
using Align = qt::UIText::Alignment;

namespace {

// The title card's camera orbits the arena; in play the view holds still behind the pivot.
void Showcase(qt::GameObject* rig, bool orbiting) {
    // The component is used without a check, so a rig passed in here must carry an OrbitCamera.
    rig->GetComponent<OrbitCamera>()->SetEnabled(orbiting);
    // While orbiting, the rig places itself, so its pose is left alone.
    if (orbiting) return;
    // The orbit can stop at any angle, so the pose is written afresh: 12 units behind the look
    // pivot, with the identity rotation (glm takes w first). Otherwise the run would be played
    // from wherever the title view happened to stop.
    rig->transform().SetLocalPosition(kRockPlayOffset);
    rig->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// Wires the buttons that start, leave and resume a run.
struct Flow {
    qt::Ref<RockManager> rocks;
    qt::Ref<qt::GameObject> rig;
    // Null when the Flow is made and set at the end of BuildRockSmashHud. Until then Play and
    // Title do nothing.
    qt::Ref<qt::GameObject> startPanel;
    // Hidden under the title card: they take no press there, and on a 4:3 screen they would
    // stand over its corners.
    qt::Ref<qt::GameObject> swingButtons;

    // Starts a run from the title card and also from RETRY on the results, where the card is
    // already hidden. The card, buttons and camera are put in their play state before RestartGame
    // begins the waves.
    void Play() const {
        if (!rocks || !rig || !startPanel) return;
        startPanel->SetActive(false);
        // The swing buttons are optional: without them the run still starts, while a missing rock
        // manager, rig or title card cancels the whole step.
        if (swingButtons) swingButtons->SetActive(true);
        Showcase(rig.Get(), false);
        rocks->RestartGame();
    }
    // The reverse of Play. RockManager leaves the run first, then the orbit and the card come back
    // and the swing buttons go.
    void Title() const {
        if (!rocks || !rig || !startPanel) return;
        rocks->MainMenu();
        Showcase(rig.Get(), true);
        startPanel->SetActive(true);
        if (swingButtons) swingButtons->SetActive(false);
    }
};

// Builds one icon-and-number plate at the top right and returns the number's label for
// RockHudScript. y counts down from the top edge as a negative: the two plates sit at -58 and
// -146, 88 apart, which leaves 8 units between plates 80 high.
qt::UIText* Counter(qt::GameObject* hud, const char* name, float y, const char* icon) {
    qt::GameObject* plate =
        &ui::Image(hud, std::string(name) + "Plate", At({1, 1}, {-120, y}, {200, 80}), "ui/button_grey.svg")
             ->gameObject();
    ui::Image(plate, std::string(name) + "Icon", At({0, 0.5f}, {44, 4}, {54, 54}), icon);
    qt::UIText* text = ui::Label(plate, name, At({0, 0.5f}, {126, 4}, {120, 64}), "0", 42);
    ui::Outline(text, 3);
    return text;
}

// The sign of x picks the screen edge as well as the offset: 130 anchors to the left edge, -130 to
// the right, so the pair mirrors itself on any width. The key argument is only a caption under the
// button; the tap callback is all that is wired here.
void SwingButton(qt::GameObject* hud, const char* name, float x, const char* icon, const char* key,
                 std::function<void()> onTap) {
    glm::vec2 anchor{x > 0 ? 0.0f : 1.0f, 0};  // x > 0: in from the left edge
    ui::IconButton(hud, name, At(anchor, {x, 120}, {170, 170}), "ui/button_round_blue.svg", icon, std::move(onTap));
    ui::Label(hud, std::string(name) + "Key", At(anchor, {x, 22}, {120, 40}), key, 30, ui::palette::cream);
}

// Returns the swing buttons' node.
qt::GameObject* BuildHud(qt::GameObject* canvas, const RockHudParts& p, RockHudScript& counters) {
    qt::GameObject* hud = ui::SafePanel(canvas, "GamePlayUI");
    p.results->gamePlay_UI = hud;
    ui::ClearOfBanner(ui::IconButton(hud, "PauseButton", At({0, 1}, {70, -60}, {96, 96}), "ui/button_round_orange.svg",
                                     "ui/icon_pause.svg", Bind(p.gamePlay, &GamePlayScript::PauseButton_OnClick)));
    counters.scoreText = Counter(hud, "ScoreText", -58, "ui/icon_star.svg");
    counters.coinText = Counter(hud, "CoinText", -146, "fx/coin.svg");
    // A node of their own lets Flow hide both swing buttons at once while the counters and the
    // pause button stay.
    qt::GameObject* swing = ui::Node(hud, "SwingButtons", Fill());
    SwingButton(swing, "TapLeftButton", 130, "ui/icon_prev.svg", "A",
                Bind(p.hammer, &HammerController::OnTapLeftButton));
    SwingButton(swing, "TapRightButton", -130, "ui/icon_next.svg", "D",
                Bind(p.hammer, &HammerController::OnTapRightButton));
    // Only cleared by the controller; this mode has no objective panel.
    p.gamePlay->objective_Text = ui::Label(hud, "ObjectiveText", At({0.5f, 0}, {0, 40}, {400, 40}), "", 24);
    return swing;
}

// Builds the banner in its hidden state and gives RockManager the label to fill and the animation
// to play. The clip has an entrance and an exit with a hold between them.
void BuildWaveBanner(qt::GameObject* canvas, RockManager& rocks) {
    qt::GameObject* banner = ui::Node(canvas, "WaveBanner", At({0.5f, 0.5f}, {0, 170}, {640, 128}));
    qt::GameObject* ribbon = &ui::Image(banner, "Ribbon", Fill(), "ui/title_banner.svg")->gameObject();
    qt::UIText* text = ui::Label(banner, "WaveText", At({0.5f, 0.5f}, {0, 8}, {420, 80}), "", 50);
    text->outline = true;
    text->outlineColor = {0.35f, 0.1f, 0.05f, 0.8f};
    text->outlineWidth = 2;
    auto* animation = banner->AddComponent<qt::Animation>();
    auto* handler = banner->AddComponent<AnimationHandler>();
    // The clip's event outlives this function, so it keeps a Ref and tests it before the call.
    qt::Ref<AnimationHandler> hold(handler);
    qt::AnimationClip clip("WaveBanner");
    // Only the two children are switched on and off. The banner object stays active, since it
    // carries the Animation that has to run the clip.
    clip.Active("Ribbon", {{0, true}, {0.8f, false}});
    clip.Active("WaveText", {{0, true}, {0.8f, false}});
    // The empty path is the banner itself, so ribbon and text scale together. The width grows from
    // 0.2 to 1.08 at 0.2 s and settles at 1 by 0.3 s; from 0.6 s the height shrinks to 0.1 at 0.8
    // s, the same moment the children are switched off.
    clip.Scale("", {{0, glm::vec3(0.2f, 1, 1)},
                    {0.2f, glm::vec3(1.08f, 1, 1)},
                    {0.3f, glm::vec3(1)},
                    {0.6f, glm::vec3(1)},
                    {0.8f, glm::vec3(1, 0.1f, 1)}});
    // The pause falls at 0.3 s, when the scale has just reached 1, so the banner is held at its
    // true size. The exit keys come after it and play only once the animation goes on.
    clip.Event(0.3f, [hold] {
        if (hold) hold->PauseAnimation();
    });
    animation->AddClip(std::move(clip));
    // With no automatic play and both children off, nothing shows until the clip is started.
    animation->playAutomatically = false;
    ribbon->SetActive(false);
    text->gameObject().SetActive(false);
    rocks.WaveText = text;
    rocks._animation = animation;
}

// The pop animation belongs to the label's own object, which starts inactive, so no empty message
// shows before the first one.
void BuildMessage(qt::GameObject* canvas, GamePlayScript& gp) {
    gp.rewardText = ui::Label(canvas, "RewardText", At({0.5f, 0.5f}, {0, 40}, {900, 100}), "", 60, ui::palette::gold);
    gp.rewardText->outline = true;
    gp.rewardText->outlineWidth = 3;
    gp._animation = ui::MessagePop(&gp.rewardText->gameObject(), "MessagePop", 1.6f);
    gp.rewardText->gameObject().SetActive(false);
}

// Flow has no startPanel yet when this runs. The PLAY button shares the Flow rather than copying
// it, so it sees the panel once the caller stores it.
qt::GameObject* BuildStartPanel(qt::GameObject* canvas, const std::shared_ptr<Flow>& flow) {
    // Short enough that its ribbon stays on screen on the widest phones (644 units tall).
    qt::GameObject* dialog = ui::Dialog(canvas, "StartPanel", "ROCK SMASH", {760, 500});
    // A quarter opacity lets the orbiting arena show through behind the card.
    dialog->GetComponent<qt::UIImage>()->color = {0.05f, 0.04f, 0.08f, 0.25f};
    qt::GameObject* panel = ui::DialogPanel(dialog);
    qt::UIImage* picture = ui::Solid(panel, "Preview", At({0.5f, 0.5f}, {0, 45}, {420, 200}), qt::Color::White());
    auto* shot = picture->gameObject().AddComponent<HiResScreenShots>();
    shot->screenshotImage = picture;
    shot->texture2D = canvas->scene().engine().graphics().textures().Load("sprites/rockmode/title_art.svg", 2);
    ui::Label(panel, "HowTo", At({0.5f, 0.5f}, {0, -80}, {640, 50}), "Smash the boulders before they reach the castle!",
              24, ui::palette::panelText);
    ui::Label(panel, "Keys", At({0.5f, 0.5f}, {0, -115}, {640, 36}), "A / D or the arrow buttons", 24,
              ui::palette::panelText);
    ui::MakeButton(panel, "PlayButton", At({0.5f, 0}, {0, 70}, {280, 90}), "ui/button_green.svg", "PLAY",
                   [flow] { flow->Play(); });
    // The title card is the mode's first screen, so it is the one dialog switched on during the
    // build.
    dialog->SetActive(true);
    return dialog;
}

// The final numbers go to RockHudScript while the dialog itself goes to GameOverScript, so the two
// scripts share this panel.
void BuildResults(qt::GameObject* canvas, const RockHudParts& p, RockHudScript& counters,
                  const std::shared_ptr<Flow>& flow) {
    qt::GameObject* dialog = ui::Dialog(canvas, "RockResultsDialog", "CASTLE HIT!", {640, 460});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Label(panel, "ScoreCaption", At({0.5f, 0.5f}, {-70, 70}, {240, 56}), "SMASHED", 30, ui::palette::panelText,
              Align::MiddleRight);
    counters.finalScoreText = ui::Label(panel, "FinalScore", At({0.5f, 0.5f}, {150, 70}, {160, 60}), "0", 44,
                                        ui::palette::gold, Align::MiddleLeft);
    ui::Label(panel, "CoinCaption", At({0.5f, 0.5f}, {-70, 0}, {240, 56}), "COINS", 30, ui::palette::panelText,
              Align::MiddleRight);
    counters.finalCoinText = ui::Label(panel, "FinalCoins", At({0.5f, 0.5f}, {150, 0}, {160, 60}), "0", 44,
                                       ui::palette::gold, Align::MiddleLeft);
    for (qt::UIText* t : {counters.finalScoreText.Get(), counters.finalCoinText.Get()}) t->outline = true;
    // RETRY runs the same Play as the title card and so skips the card; MENU goes back to it.
    ui::MakeButton(panel, "RetryButton", At({0.5f, 0}, {-130, 80}, {240, 92}), "ui/button_green.svg", "RETRY",
                   [flow] { flow->Play(); });
    ui::MakeButton(panel, "MenuButton", At({0.5f, 0}, {130, 80}, {240, 92}), "ui/button_orange.svg", "MENU",
                   [flow] { flow->Title(); });
    p.results->gameOver_Dialog = dialog;
}

void BuildRevive(qt::GameObject* canvas, const RockHudParts& p) {
    qt::GameObject* dialog = ui::Dialog(canvas, "ReviveDialog", "KEEP GOING?", {620, 420});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Image(panel, "VideoIcon", At({0.5f, 0.5f}, {0, 70}, {96, 96}), "ui/icon_video.svg", {0.95f, 0.45f, 0.2f, 1});
    p.results->reviveDialogue_Text = ui::Label(panel, "ReviveText", At({0.5f, 0.5f}, {0, -20}, {540, 70}),
                                               "WATCH VIDEO TO Continue.", 30, ui::palette::panelText);
    // The video plays with the game held; only its reward restarts the wave (the scene's
    // LevelFlow::videoWatched).
    ui::MakeButton(panel, "ReviveYesButton", At({0.5f, 0}, {-130, 80}, {240, 92}), "ui/button_green.svg", "WATCH",
                   Bind(p.results, &GameOverScript::Revive_Yes));
    ui::MakeButton(panel, "ReviveNoButton", At({0.5f, 0}, {130, 80}, {240, 92}), "ui/button_red.svg", "NO THANKS",
                   Bind(p.results, &GameOverScript::Revive_No), 28);
    p.results->revive_Dialog = dialog;
}

void BuildPause(qt::GameObject* canvas, GamePlayScript& gp, const std::shared_ptr<Flow>& flow) {
    qt::GameObject* dialog = ui::Dialog(canvas, "PauseDialog", "PAUSED", {620, 420});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    gp.pause_Text =
        ui::Label(panel, "PauseText", At({0.5f, 0.5f}, {0, 100}, {520, 50}), "", 28, ui::palette::panelText);
    ui::MakeButton(panel, "ResumeButton", At({0.5f, 0.5f}, {0, 20}, {300, 96}), "ui/button_green.svg", "RESUME",
                   Bind(&gp, &GamePlayScript::ResumeButton_OnClick));
    // TITLE needs two calls in a row, so it uses a lambda with its own Ref instead of Bind.
    qt::Ref<GamePlayScript> ref(&gp);
    ui::MakeButton(panel, "PauseMenuButton", At({0.5f, 0}, {-130, 70}, {240, 90}), "ui/button_orange.svg", "TITLE",
                   [ref, flow] {
                       if (!ref) return;
                       // Resuming comes first, so the pause is ended through its usual path before
                       // the run is dropped for the title card.
                       ref->ResumeButton_OnClick();
                       flow->Title();
                   });
    ui::MakeButton(panel, "PauseExitButton", At({0.5f, 0}, {130, 70}, {240, 90}), "ui/button_red.svg", "EXIT",
                   Bind(&gp, &GamePlayScript::MainMenuButton_OnClick));
    gp.pauseDialog_UI = dialog;
}

}  // namespace

// The gamePlay, rocks and results pointers are used directly and must not be null. The back key is
// added last because its list copies the dialog pointers that the builders above have just stored.
void BuildRockSmashHud(qt::Scene& scene, const RockHudParts& p) {
    qt::GameObject* canvas = ui::MakeCanvas(scene, "RockCanvas", 0);
    auto* counters = canvas->AddComponent<RockHudScript>();
    counters->gamePlay = p.gamePlay;
    qt::GameObject* swing = BuildHud(canvas, p, *counters);
    swing->SetActive(false);  // the title card comes first
    BuildWaveBanner(canvas, *p.rocks);
    BuildMessage(canvas, *p.gamePlay);
    // The button callbacks and the back key share ownership of this Flow, so it lives on after
    // this function returns. The title card slot stays null here because that card can only be
    // built with the Flow in hand.
    auto flow = std::make_shared<Flow>(Flow{p.rocks, p.showcase, nullptr, swing});
    BuildResults(canvas, p, *counters, flow);
    BuildRevive(canvas, p);
    BuildPause(canvas, *p.gamePlay, flow);
    // Fills the slot for every callback at once, as they all point to the same Flow.
    flow->startPanel = BuildStartPanel(canvas, flow);
    qt::GameObject* loading = BuildLoadingOverlay(canvas);
    // Both scripts get the same overlay, so either can cover the screen with it.
    p.gamePlay->LoadingImage = loading;
    p.results->loading_Image = loading;
    p.results->soundManager_Script = p.sound;
    p.results->gamePlayScript = p.gamePlay;
    // Back on the title card leaves the mode, as the pause dialog's EXIT does; on the results it
    // goes to the title card, as their MENU does.
    AddBackKey(&p.rocks->gameObject(), *p.gamePlay,
               {{p.results->revive_Dialog, Bind(p.results, &GameOverScript::Revive_No)},
                {p.results->gameOver_Dialog, [flow] { flow->Title(); }},
                {p.gamePlay->pauseDialog_UI, Bind(p.gamePlay, &GamePlayScript::ResumeButton_OnClick)},
                {flow->startPanel, Bind(p.gamePlay, &GamePlayScript::MainMenuButton_OnClick)}});
}
