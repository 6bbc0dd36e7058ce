/*
 * Builds the whole screen layer of a level: the top bar, message text, objective, pause, results,
 * summit, rating and revive dialogs, the celebration points and the loading overlay. The builders
 * keep no state of their own. They store what they create in the fields of GamePlayScript,
 * GameOverScript and Countdown, and tie the buttons to methods of those scripts, which drive the
 * screen from then on. The scripts must therefore exist before BuildGameplayHud runs, and a field
 * left unset here leaves its script without that piece of the screen.
 */
#include "scenes/GameplayHud.h"

#include <fmt/format.h>

#include "frontend/LoadingScript.h"
#include "frontend/SoundManagerScript.h"
#include "gameplay/Countdown.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/TutorialHand.h"
#include "results/GameOverScript.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/RectTransform.h"
#include "scenes/Bind.h"
#include "scenes/GameplayTemplates.h"
#include "scenes/UiKit.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/GameUtilities.h"

using ui::At;
using ui::Fill;
using Align = qt::UIText::Alignment;

namespace {

// Puts a track and a fill at the same place, so the track shows wherever the fill does not reach.
// Only the fill is returned, since its amount is the one thing that changes; it starts at 0, an
// empty bar.
qt::UIImage* Bar(qt::GameObject* parent, const std::string& name, const ui::Place& place) {
    ui::Image(parent, name + "Track", place, "ui/bar_bg.svg");
    qt::UIImage* fill = ui::Image(parent, name, place, "ui/bar_fill.svg");
    fill->type = qt::UIImage::Type::Filled;
    fill->fillMethod = qt::UIImage::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    return fill;
}

// A pulse that grows and fades, for messages and the timer warning.
qt::Animation* AddPulse(qt::GameObject* target, const char* name, float seconds, bool loop) {
    auto* animation = target->AddComponent<qt::Animation>();
    qt::AnimationClip clip(name, loop ? qt::WrapMode::Loop : qt::WrapMode::Once);
    // Only the scale is animated. For 0.8 seconds it grows from 0.6 to 1.15 by 0.12 s, settles at
    // 1 by 0.24 s and holds there to the end, so a looping pulse rests before the next beat.
    clip.Scale("", {{0, glm::vec3(0.6f)},
                    {seconds * 0.15f, glm::vec3(1.15f)},
                    {seconds * 0.3f, glm::vec3(1)},
                    {seconds, glm::vec3(1)}});
    animation->AddClip(std::move(clip));
    // A caller has to start the pulse or turn this back on, as the timer warning does; the result
    // stars leave it off.
    animation->playAutomatically = false;
    return animation;
}

void BuildTopBar(qt::GameObject* hud, GamePlayScript& gp, SoundManagerScript& sound, Countdown& timer) {
    ui::ClearOfBanner(ui::IconButton(hud, "PauseButton", At({0, 1}, {70, -60}, {96, 96}), "ui/button_round_orange.svg",
                                     "ui/icon_pause.svg", Bind(&gp, &GamePlayScript::PauseButton_OnClick)));
    qt::GameObject* progress = ui::Node(hud, "LevelProgress", At({0.5f, 1}, {0, -44}, {420, 40}));
    gp.levelFillbar = Bar(progress, "levelFillbar", Fill());
    // The number is read once, at build time. That is enough because each level is played in a
    // freshly built scene.
    ui::Outline(ui::Label(progress, "LevelName", At({0.5f, 0}, {0, -26}, {420, 40}),
                          fmt::format("LEVEL {}", GameConstants::levelNo), 28));  // over pale skies and clouds
    qt::GameObject* stones =
        &ui::Image(hud, "StonePlate", At({1, 1}, {-120, -58}, {190, 84}), "ui/button_grey.svg")->gameObject();
    ui::Image(stones, "StoneIcon", At({0, 0.5f}, {44, 4}, {60, 60}), "ui/icon_stone.svg", {0.5f, 0.46f, 0.44f, 1});
    gp.StonesLeft = ui::Label(stones, "StonesLeft", At({0, 0.5f}, {120, 4}, {100, 70}), "0", 46);
    ui::Outline(gp.StonesLeft.Get(), 3);  // cream alone is lost on the light plate
    qt::GameObject* bomb = ui::Node(hud, "BombMeter", At({1, 1}, {-170, -130}, {280, 34}));
    gp.BombFillBar = Bar(bomb, "BombFillBar", Fill());
    gp.BombFillBar->color = {1, 0.55f, 0.2f, 1};
    // On a plate of its own: a white bomb alone vanishes against the clouds.
    qt::UIImage* plate = ui::Image(bomb, "BombPlate", At({0, 0.5f}, {-22, 2}, {72, 72}), "ui/button_round_orange.svg");
    ui::Image(&plate->gameObject(), "BombIcon", Fill(13), "ui/icon_bomb.svg");
    // The label hangs below the meter and starts hidden. It is reached through gp, which keeps the
    // text even while its object is inactive.
    gp.bombReady_Text =
        ui::Label(bomb, "BombReadyText", At({0.5f, 0}, {0, -22}, {280, 40}), "BOMB READY", 28, ui::palette::gold);
    gp.bombReady_Text->outline = true;
    gp.bombReady_Text->gameObject().SetActive(false);
    qt::GameObject* clock = ui::Node(hud, "Clock", At({0, 1}, {230, -60}, {150, 70}));
    ui::ClearOfBanner(clock->GetComponent<qt::RectTransform>());
    qt::UIImage* warning = ui::Image(clock, "TimerWarning", Fill(-6), "ui/button_red.svg", {1, 1, 1, 0.9f});
    // The pulse is set to play by itself, but its component is disabled on the next line, so the
    // plate stands still until something enables it. The image stays visible all along and serves
    // as the background of the time.
    AddPulse(&warning->gameObject(), "TimerPulse", 0.8f, true)->playAutomatically = true;
    warning->gameObject().GetComponent<qt::Animation>()->SetEnabled(false);
    // The time shown here is only a first text; the real length is put into the Countdown by
    // BuildGameplayHud.
    timer.text = ui::Label(clock, "TimerText", Fill(), "10:00", 40);
    timer.soundManager_Script = &sound;
}

// Unlike the results builders, this one returns its dialog and leaves it to the caller to store it
// in pauseDialog_UI, which the back key also uses to find it.
qt::GameObject* BuildPause(qt::GameObject* canvas, GamePlayScript& gp) {
    // The buttons stand in the middle of the panel: its text is empty in a level.
    qt::GameObject* dialog = ui::Dialog(canvas, "PauseDialog", "PAUSED", {620, 420});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    // Centred at 122 and 40 high, the text covers 102 to 142. The resume button below it ends at
    // 40 + 48 = 88, so the two stay apart when the text is filled.
    gp.pause_Text =
        ui::Label(panel, "PauseText", At({0.5f, 0.5f}, {0, 122}, {520, 40}), "", 30, ui::palette::panelText);
    ui::MakeButton(panel, "ResumeButton", At({0.5f, 0.5f}, {0, 40}, {300, 96}), "ui/button_green.svg", "RESUME",
                   Bind(&gp, &GamePlayScript::ResumeButton_OnClick));
    // Two buttons 250 wide at -140 and 140 leave 30 between them and 45 to each side of the 620
    // wide panel.
    ui::MakeButton(panel, "PauseRestartButton", At({0.5f, 0.5f}, {-140, -85}, {250, 90}), "ui/button_blue.svg",
                   "RESTART", Bind(&gp, &GamePlayScript::RestartButton_OnClick), 30);
    ui::MakeButton(panel, "PauseMainMenuButton", At({0.5f, 0.5f}, {140, -85}, {250, 90}), "ui/button_orange.svg",
                   "MENU", Bind(&gp, &GamePlayScript::MainMenuButton_OnClick), 30);
    return dialog;
}

// The panel stands to the right, over a light dim, so the slingshot and the hand that shows
// the throw on it stay in view.
void BuildObjective(qt::GameObject* canvas, GamePlayScript& gp) {
    qt::GameObject* dialog = ui::Dialog(canvas, "ObjectiveDialog", "HOW TO PLAY", {560, 400});
    // Replaces the dialog's own dimming with a fainter one; the results use 0.35 for the same
    // colour.
    dialog->GetComponent<qt::UIImage>()->color = {0.05f, 0.04f, 0.08f, 0.2f};
    qt::GameObject* panel = ui::DialogPanel(dialog);
    // Held to the right edge, so a narrow (4:3) screen keeps all of it in view.
    auto* rect = panel->GetComponent<qt::RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 0.5f};
    // The x is counted from the right edge set as the anchor above. Half of the 560 wide panel is
    // 280, so a middle 320 in from the edge leaves a margin of 40.
    panel->transform().SetLocalPosition({-320, -20, 0});
    gp.objective_UI = dialog;
    gp.objective_Text =
        ui::Label(panel, "ObjectiveText", At({0.5f, 0.5f}, {0, 30}, {480, 160}), "", 28, ui::palette::panelText);
    gp.objective_Text->wrap = false;  // the texts bring their own lines (GamePlayScript::ObjectiveFor)
    ui::MakeButton(panel, "ObjectiveOkButton", At({0.5f, 0}, {0, 75}, {240, 90}), "ui/button_green.svg", "OK",
                   Bind(&gp, &GamePlayScript::OkObjectiveButton_OnClick));
    // Made in the scene and not under the canvas, because the hand is a world sprite, 0.8 world
    // units wide, that has to point at the slingshot. Hiding the dialog therefore does not hide
    // the hand; it is switched through objectiveHand.
    qt::GameObject* hand = canvas->scene().CreateObject("TutorialHand");
    auto* look = hand->AddComponent<qt::SpriteRenderer>();
    look->sprite = templates::SizedSprite(canvas->scene(), "ui/hand.svg", 0.8f);
    look->sortingLayerName = templates::kFront;
    look->sortingOrder = 20;
    auto* guide = hand->AddComponent<TutorialHand>();
    guide->look = look;
    guide->fingertip = 0.5f;
    hand->SetActive(false);
    gp.objectiveHand = hand;
}

// Three stars under the title, dim until the level's stars pop in; the note under them.
void BuildStarsRow(qt::GameObject* panel, GameOverScript& go) {
    // The places come out as x = -84, 0 and 84, with the middle star 10 higher, which gives the
    // row a slight arch. Stars 68 wide at steps of 84 leave 16 between them.
    for (int i = 0; i < 3; ++i) {
        qt::UIImage* star = ui::Image(panel, fmt::format("ResultStar {}", i + 1),
                                      At({0.5f, 0.5f}, {(i - 1) * 84.0f, i == 1 ? 156.0f : 146.0f}, {68, 68}),
                                      "ui/icon_star.svg", go.missingStar);
        // Plays once and only when started, so each star can pop at its own moment.
        AddPulse(&star->gameObject(), "StarPop", 0.5f, false);
        // Kept from left to right, so index 0 is the leftmost star.
        go.star_Images.emplace_back(star);
    }
    go.earnedStar = ui::palette::gold;
    go.starNote_Text =
        ui::Label(panel, "StarNote", At({0.5f, 0.5f}, {0, 94}, {660, 40}), "", 26, {0.75f, 0.3f, 0.1f, 1});
    // Hidden at first, so a result without a note shows nothing under the stars.
    go.starNote_Text->gameObject().SetActive(false);
}

void BuildResults(qt::GameObject* canvas, GameOverScript& go) {
    qt::GameObject* dialog = ui::Dialog(canvas, "ResultsDialog", "", {720, 520});
    dialog->GetComponent<qt::UIImage>()->color = {0.05f, 0.04f, 0.08f, 0.35f};
    qt::GameObject* panel = ui::DialogPanel(dialog);
    go.gameOver_Dialog = dialog;
    // The dialog gets no title of its own; the ribbon's text is kept in go, so that the heading
    // can follow the result.
    go.gameOverTitle_text = ui::TitleRibbon(panel, "", 600, -6, 40);
    BuildStarsRow(panel, go);
    go.summary_Text =
        ui::Label(panel, "ResultsSummary", At({0.5f, 0.5f}, {0, -75}, {660, 44}), "", 28, ui::palette::panelText);
    // The caption is aligned right and the amount left, so both lean towards the icon between
    // them, however long the amount grows.
    ui::Label(panel, "EarnedCaption", At({0.5f, 0.5f}, {-150, 45}, {260, 50}), "EARNED", 30, ui::palette::panelText,
              Align::MiddleRight);
    ui::Image(panel, "EarnedIcon", At({0.5f, 0.5f}, {20, 45}, {56, 56}), "ui/icon_cash.svg", {0.3f, 0.7f, 0.3f, 1});
    go.Cash_Text = ui::Label(panel, "Cash_Text", At({0.5f, 0.5f}, {155, 45}, {190, 56}), "0", 40, ui::palette::gold,
                             Align::MiddleLeft);
    go.Cash_Text->outline = true;
    ui::Label(panel, "TotalCaption", At({0.5f, 0.5f}, {-150, -15}, {260, 50}), "TOTAL", 30, ui::palette::panelText,
              Align::MiddleRight);
    ui::Image(panel, "TotalIcon", At({0.5f, 0.5f}, {20, -15}, {56, 56}), "ui/icon_cash.svg", {0.3f, 0.7f, 0.3f, 1});
    // This box is wider than the one for the earned cash, and its centre is moved to match: 170 -
    // 110 and 155 - 95 are both 60, so the two amounts start on the same line.
    go.TotalCash_Text = ui::Label(panel, "TotalCash_Text", At({0.5f, 0.5f}, {170, -15}, {220, 56}), "0", 40,
                                  ui::palette::panelText, Align::MiddleLeft);
    // Home, retry and next in one row, evenly spaced inside the panel's rim; without next, retry
    // takes its place (GameOverScript::MoveRestartIntoNextSlot).
    qt::Button* next = ui::MakeButton(panel, "NextButton", At({0.5f, 0}, {186, 110}, {250, 92}), "ui/button_green.svg",
                                      "NEXT", Bind(&go, &GameOverScript::NextButton_OnClick));
    // Both fields name the same object, so switching one off switches off the other.
    go.next_Button = &next->gameObject();
    go.NextButton = &next->gameObject();
    // Measured from the panel's middle, this button spans -194 to 36 and the next button 61 to
    // 311, a gap of 25. Changing a width means moving the centres too.
    qt::Button* restart =
        ui::MakeButton(panel, "RestartButton", At({0.5f, 0}, {-79, 110}, {230, 92}), "ui/button_blue.svg", "RETRY",
                       Bind(&go, &GameOverScript::RestartButton_OnClick));
    go.restart_Button = &restart->gameObject();
    // Anchored to the left corner, unlike its neighbours. In a panel 720 wide, 95 from the left is
    // -265 from the middle, so it spans -311 to -219: again 25 from the retry button, and as far
    // from the rim as the next button on the other side.
    ui::IconButton(panel, "ResultsMenuButton", At({0, 0}, {95, 110}, {92, 92}), "ui/button_round_orange.svg",
                   "ui/icon_home.svg", Bind(&go, &GameOverScript::MainMenuButton_OnClick));
}

// The top of the climb, before the last level's results: the finish flag on the peak, the
// player's car driving up to it, and every star of the climb.
void BuildSummit(qt::GameObject* canvas, GameOverScript& go, const std::string& carSprite) {
    qt::GameObject* dialog = ui::Dialog(canvas, "SummitDialog", "THE SUMMIT!", {760, 500});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Image(panel, "SummitPeak", At({0.5f, 0.5f}, {0, 20}, {640, 200}), "scenery/mountains_near.svg");
    ui::Image(panel, "SummitFlag", At({0.5f, 0.5f}, {150, 120}, {90, 110}), "scenery/flag_finish.svg");
    // Without a sprite name no car is made and summitCar is left as it was, so code that moves the
    // car has to allow for its absence.
    if (!carSprite.empty())
        go.summitCar = &ui::Image(panel, "SummitCar", At({0.5f, 0.5f}, {-40, 60}, {220, 94}), carSprite)->gameObject();
    // The count comes from GameCounts, so the sentence stays true when the number of levels
    // changes.
    ui::Label(panel, "SummitText", At({0.5f, 0.5f}, {0, -105}, {680, 44}),
              fmt::format("ALL {} LEVELS CLEARED", GameCounts::levels), 32, ui::palette::panelText);
    ui::Image(panel, "SummitStarIcon", At({0.5f, 0.5f}, {-95, -170}, {60, 60}), "ui/icon_star.svg", ui::palette::gold);
    go.summitStars_Text = ui::Label(panel, "SummitStars", At({0.5f, 0.5f}, {45, -170}, {200, 60}), "", 40,
                                    ui::palette::gold, Align::MiddleLeft);
    go.summitStars_Text->outline = true;
    go.summit_Dialog = dialog;
}

void BuildRateUs(qt::GameObject* canvas, GameOverScript& go) {
    qt::GameObject* dialog = ui::Dialog(canvas, "RateUsDialog", "RATE US", {600, 400});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Label(panel, "RateUsText", At({0.5f, 0.5f}, {0, 50}, {500, 120}),
              "Enjoying the climb? A quick rating helps us build more levels!", 28, ui::palette::panelText);
    // The button does two things, so it needs a function of its own in place of Bind. It holds a
    // qt::Ref, which is tested at the click: once the script is gone, the press does nothing. The
    // script is told first, then the rating link is opened.
    qt::Ref<GameOverScript> results(&go);
    ui::MakeButton(panel, "RateUsYesButton", At({0.5f, 0}, {-125, 80}, {230, 90}), "ui/button_green.svg", "RATE",
                   [results] {
                       if (!results) return;
                       results->RateUs_Yes();
                       GameUtilities::rateUsLink();
                   });
    ui::MakeButton(panel, "RateUsNoButton", At({0.5f, 0}, {125, 80}, {230, 90}), "ui/button_grey.svg", "LATER",
                   Bind(&go, &GameOverScript::RateUs_No));
    go.rateUs_Dialog = dialog;
}

// The question itself is left blank and filled through reviveDialogue_Text. Refusing goes to
// Revive_No, the same method that the back key calls for this dialog, so both ways out behave
// alike.
void BuildRevive(qt::GameObject* canvas, GameOverScript& go) {
    qt::GameObject* dialog = ui::Dialog(canvas, "ReviveDialog", "KEEP GOING?", {620, 420});
    qt::GameObject* panel = ui::DialogPanel(dialog);
    ui::Image(panel, "VideoIcon", At({0.5f, 0.5f}, {0, 70}, {96, 96}), "ui/icon_video.svg", {0.95f, 0.45f, 0.2f, 1});
    go.reviveDialogue_Text =
        ui::Label(panel, "ReviveText", At({0.5f, 0.5f}, {0, -20}, {540, 70}), "", 30, ui::palette::panelText);
    ui::MakeButton(panel, "ReviveYesButton", At({0.5f, 0}, {-130, 80}, {240, 92}), "ui/button_green.svg", "WATCH",
                   Bind(&go, &GameOverScript::Revive_Yes));
    ui::MakeButton(panel, "ReviveNoButton", At({0.5f, 0}, {130, 80}, {240, 92}), "ui/button_red.svg", "NO THANKS",
                   Bind(&go, &GameOverScript::Revive_No), 28);
    go.revive_Dialog = dialog;
}

// The celebration comes from the screen: stars from its middle, then confetti falling from
// just above the view's top edge, each pair of strips covering its whole width.
void BuildCelebration(GameOverScript& go, qt::GameObject* camera, float halfHeight) {
    qt::Scene& scene = camera->scene();
    const float halfWidth = halfHeight * 2.4f;  // the widest screen's aspect, 21:9, and a little
    go.LevelComplete_Particles = {templates::StarFountain(), templates::ConfettiRain(halfWidth)};
    go.particlesParent = camera;
    qt::GameObject* once = scene.CreateObject("CelebrationCentre", camera);
    // A child of the camera, so the burst stays in the middle of the view while the camera follows
    // the car. The z of 10 puts it in front of the camera and not at its own position.
    once->transform().SetLocalPosition({0, -1, 10});
    go.parOneTime = once;
    // All three pairs stand on the same two places, which gives six entries, left and right in
    // turn. With a half height of 5 the half width is 12 and the points lie at x = -6 and 6, y =
    // 5.3.
    for (int pair = 0; pair < 3; ++pair)
        for (float side : {-0.5f, 0.5f}) {
            qt::GameObject* p = scene.CreateObject("CelebrationSpot", camera);
            p->transform().SetLocalPosition({side * halfWidth, halfHeight + 0.3f, 10});
            go.particlesSpawnPoints.emplace_back(p);
        }
}

}  // namespace

// Not local to this source, unlike the other builders, so any scene with a canvas can use it. The
// overlay is returned inactive and its owner shows it.
qt::GameObject* BuildLoadingOverlay(qt::GameObject* canvas) {
    qt::UIImage* backdrop = ui::Backdrop(canvas, "LoadingImage", "ui/splash_background.svg");
    // Makes the backdrop take the touches, so that buttons beneath it cannot be pressed while
    // loading.
    backdrop->raycastTarget = true;
    qt::GameObject* overlay = &backdrop->gameObject();
    auto ring = [&](const char* name, float size, qt::Color color, bool clockwise, float fill) {
        qt::UIImage* r = ui::Image(overlay, name, At({0.5f, 0.5f}, {0, -20}, {size, size}), "ui/ring.svg", color);
        r->type = qt::UIImage::Type::Filled;
        r->fillMethod = qt::UIImage::FillMethod::Radial360;
        r->fillClockwise = clockwise;
        r->SetFillAmount(fill);
        return r;
    };
    auto* spinner = overlay->AddComponent<LoadingScript>();
    spinner->loadingBg = overlay;
    // The rings start as opposites: the outer one full and clockwise, the inner one empty and
    // counter-clockwise.
    spinner->loading_OutterCircle_Image = ring("OuterRing", 170, ui::palette::gold, true, 1);
    spinner->loading_InnerCircle_Image = ring("InnerRing", 110, ui::palette::cream, false, 0);
    spinner->isLoadingStart = true;
    ui::Label(overlay, "LoadingText", At({0.5f, 0.5f}, {0, -150}, {400, 60}), "LOADING...", 36);
    // Switched off last, after the spinner has its rings and its start flag, so activating the
    // object is all that is left to do.
    overlay->SetActive(false);
    return overlay;
}

void BuildGameplayHud(qt::Scene& scene, GamePlayScript& gp, GameOverScript& go, SoundManagerScript& sound,
                      const GameplaySettings& settings, qt::GameObject* camera, const std::string& carSprite) {
    qt::GameObject* canvas = ui::MakeCanvas(scene, "HudCanvas", 0);
    // The top bar lives on this panel, while messages and dialogs hang on the canvas itself.
    // Hiding gamePlay_UI thus clears the bar and leaves a dialog in view.
    qt::GameObject* hud = ui::SafePanel(canvas, "GamePlayUI");
    go.gamePlay_UI = hud;
    auto* timer = hud->AddComponent<Countdown>();
    // The countdown and the results script refer to each other. The countdown is also made before
    // the top bar, because BuildTopBar gives it the text to write into.
    timer->gameOverScript = &go;
    timer->stratCountDown = settings.stratCountDown;
    go.timer = timer;
    BuildTopBar(hud, gp, sound, *timer);
    gp.rewardText = ui::Label(canvas, "RewardText", At({0.5f, 0.5f}, {0, 140}, {900, 100}), "", 56, ui::palette::gold);
    gp.rewardText->outline = true;
    gp.rewardText->outlineWidth = 3;
    gp._animation = ui::MessagePop(&gp.rewardText->gameObject(), "MessagePop", 1.6f);
    // Hidden only after the animation has been added and stored, so gp has both the text and its
    // motion at hand when a message is due.
    gp.rewardText->gameObject().SetActive(false);
    BuildObjective(canvas, gp);
    gp.pauseDialog_UI = BuildPause(canvas, gp);
    BuildResults(canvas, go);
    BuildSummit(canvas, go, carSprite);
    BuildRateUs(canvas, go);
    BuildRevive(canvas, go);
    BuildCelebration(go, camera, settings.cameraSize);
    // One overlay serves both scripts, whichever of them starts the next load. It is made after
    // the dialogs on the same canvas, so that it can cover them.
    qt::GameObject* loading = BuildLoadingOverlay(canvas);
    gp.LoadingImage = loading;
    go.loading_Image = loading;
    go.soundManager_Script = &sound;
    go.gamePlayScript = &gp;
}
