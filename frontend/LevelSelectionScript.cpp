/*
 * Runs the level board: it loads the saved progress, shows locks and stars, turns pages and starts
 * the chosen level. Pressing a tile only records the choice; the Start button passes it to
 * GameConstants::levelNo and loads the game scene behind a loading card. Page turns share
 * readyToClick, which SlideStrip clears and the end of its tween sets again. The mode buttons work
 * apart from that: Clicked sets two position references, Update moves the button between them
 * frame by frame, and coroutines time the level bars and bring the other buttons back.
 */
#include "frontend/LevelSelectionScript.h"

#include <algorithm>

#include "frontend/SoundManagerScript.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/Tween.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/TextureCache.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ScreenWarmer.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/LevelSelectionMark.h"
#include "state/PersistentKeys.h"
#include "state/SavedProgress.h"
#include "state/SceneNames.h"

namespace {
// Length of a page slide, and so also the time during which further page turns are ignored.
constexpr float kSlideSeconds = 0.5f;
constexpr float kMostExtraSeconds = 3;  // past its two seconds, the loading card waits at most this
}  // namespace

// Matches the initial currentLevelNumber; StartButton_OnClick writes the player's choice over it.
void LevelSelectionScript::Awake() { GameConstants::levelNo = 1; }

// InitialValue has to come before the locks and stars, because both depend on the unlocked level
// it reads from the store.
void LevelSelectionScript::Start() {
    LevelSelectionMark::comingFromLS = true;
    lockDialog->SetActive(false);
    InitialValue();
    RemoveLockImages();
    ShowStars();
}

// The panel and the loading card may be unset; they then count as not shown.
LevelSelectionScript::Choice LevelSelectionScript::Current() const {
    Choice c;
    c.shown = levelSelection_UI && levelSelection_UI->activeInHierarchy();
    c.starting = loadingImage && loadingImage->activeInHierarchy();
    c.unlocked = UnLockedLevelNumber;
    c.page = ii;
    c.turning = !readyToClick;
    c.selected = currentLevelNumber;
    return c;
}

void LevelSelectionScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void LevelSelectionScript::Tint(const qt::Ref<qt::GameObject>& arrow, qt::Color color) {
    if (auto* image = arrow->GetComponent<qt::UIImage>()) image->color = color;
}

void LevelSelectionScript::InitialValue() {
    Tint(prevLevel_Button, qt::Color::Grey());
    backGround->sprite = backgroundImages[0];
    numberImage[0]->SetActive(true);
    UnLockedLevelNumber = store().GetInt(PersistentKeys::unlockLevelNo);
    log().Info("UnlockLevel NUmbers : " + std::to_string(UnLockedLevelNumber));
}

// Entry i covers level i + 1: with 3 unlocked, entries 0, 1 and 2 are hidden. The size check
// allows for an unlocked number beyond the tiles.
void LevelSelectionScript::RemoveLockImages() {
    for (int i = 0; i + 1 <= UnLockedLevelNumber && i < int(locked_Images.size()); ++i)
        locked_Images[size_t(i)]->SetActive(false);
}

void LevelSelectionScript::ShowStars() {
    const int perLevel = PersistentKeys::maxStars;
    for (size_t i = 0; i < levelStars.size(); ++i) {
        // With three stars a level, entry 7 is level 7 / 3 + 1 = 3 and its star index is 7 % 3 =
        // 1, so it is lit once level 3 has earned at least two.
        const int level = int(i) / perLevel + 1;
        levelStars[i]->gameObject().SetActive(level <= UnLockedLevelNumber);
        const bool earned = int(i) % perLevel < SavedProgress::LevelStars(store(), level);
        levelStars[i]->color = earned ? earnedStar : missingStar;
    }
    if (starsTotal_Text)
        starsTotal_Text->text =
            std::to_string(SavedProgress::TotalStars(store())) + "/" + std::to_string(GameCounts::levels * perLevel);
}

// A locked level opens the dialog and leaves the earlier choice in place, so Start still goes to
// the last unlocked level pressed.
void LevelSelectionScript::PressedLeveButton_OnClick(int pressedLeveNumber) {
    Click();
    if (UnLockedLevelNumber < pressedLeveNumber) {
        lockDialog->SetActive(true);
        return;
    }
    currentLevelNumber = pressedLeveNumber;
}

void LevelSelectionScript::Locked_OKBUtton_OnClick() {
    Click();
    lockDialog->SetActive(false);
}

// The target is counted from where the strip is now, so a call during a slide would leave it
// between two pages. Callers check readyToClick first. The callback holds a Ref and tests it, in
// case the component is gone when the tween ends.
void LevelSelectionScript::SlideStrip(float byX) {
    qt::GameObject& strip = *levelImage_Child;
    float to = strip.transform().LocalPosition().x + byX;  // a UI element's local x is its anchored x
    qt::Ref<LevelSelectionScript> self(this);
    qt::Tween::MoveLocalX(strip, to, kSlideSeconds, qt::Ease::Linear, [self] {
        if (self) self->makeReadyToClick();
    });
    readyToClick = false;
}

void LevelSelectionScript::NextButton_OnClick() {
    Click();
    Tint(prevLevel_Button, qt::Color::White());
    // Pages are numbered 0 to 2, so ii > 1 means the last page is already showing.
    if (ii > 1 || !readyToClick) return;
    ii += 1;
    if (ii == 2) Tint(nextLevel_Button, qt::Color::Grey());
    log().Info("ii " + std::to_string(ii));
    // The strip moves left to bring in the page on its right. Going from page 0 to 1, dot 0 goes
    // off and dot 1 comes on.
    SlideStrip(-GameCounts::pageWidth);
    backGround->sprite = backgroundImages[size_t(ii)];
    numberImage[size_t(ii - 1)]->SetActive(false);
    numberImage[size_t(ii)]->SetActive(true);
}

void LevelSelectionScript::PreviousButton_OnClick() {
    Click();
    Tint(nextLevel_Button, qt::Color::White());
    // Stops at page 0; the strip otherwise moves right by one page width.
    if (ii < 1 || !readyToClick) return;
    ii -= 1;
    if (ii == 0) Tint(prevLevel_Button, qt::Color::Grey());
    log().Info("ii " + std::to_string(ii));
    SlideStrip(GameCounts::pageWidth);
    backGround->sprite = backgroundImages[size_t(ii)];
    numberImage[size_t(ii + 1)]->SetActive(false);
    numberImage[size_t(ii)]->SetActive(true);
}

void LevelSelectionScript::GoToPage(int page) {
    // Out-of-range pages go to the nearest end. This needs at least one entry in numberImage, as
    // InitialValue does.
    page = std::clamp(page, 0, int(numberImage.size()) - 1);
    if (page == ii || !readyToClick) return;
    numberImage[size_t(ii)]->SetActive(false);
    // Must run before ii changes, since the distance is old page minus new: from 0 to 2 it is -2
    // page widths, covered in the same half second as a single page.
    SlideStrip(float(ii - page) * GameCounts::pageWidth);
    ii = page;
    Tint(prevLevel_Button, ii == 0 ? qt::Color::Grey() : qt::Color::White());
    Tint(nextLevel_Button, ii == int(numberImage.size()) - 1 ? qt::Color::Grey() : qt::Color::White());
    backGround->sprite = backgroundImages[size_t(ii)];
    numberImage[size_t(ii)]->SetActive(true);
}

void LevelSelectionScript::StartButton_OnClick() {
    Click();
    loadingImage->SetActive(true);
    GameConstants::levelNo = currentLevelNumber;
    GameConstants::goingToLevelSelection = true;
    // Writes out the store before the scene changes.
    store().Flush();
    StartCoroutine(StartDelay(2));
}

void LevelSelectionScript::BackButton_OnClick() {
    Click();
    mainMenu_UI->SetActive(true);
    levelSelection_UI->SetActive(false);
}

// Arrows and mode buttons go together. The button at index except is left alone; -1 matches none,
// so all are set.
void LevelSelectionScript::SetArrowsAndModeButtons(bool shown, int except) {
    prevLevel_Button->SetActive(shown);
    nextLevel_Button->SetActive(shown);
    for (size_t i = 0; i < ModeButtons.size(); ++i) {
        if (int(i) == except) continue;
        qt::GameObject& button = ModeButtons[i]->gameObject();
        if (auto* b = button.GetComponent<qt::Button>()) b->interactable = shown;
        button.SetActive(shown);
    }
}

// A toggle: the first press opens the button's level bar, the next closes it. The button's
// position is saved in Prev_Level_Position before it moves, because closing sends it back there.
// Setting startRectPos and endRecpos is what makes Update begin moving.
void LevelSelectionScript::Clicked(int index) {
    bool wasOpen = clicked;
    globalIndex = index;
    clicked = !clicked;
    qt::RectTransform* button = ModeButtons[size_t(index)].Get();
    if (!wasOpen) {
        Prev_Level_Position->SetWorldPosition(button->WorldPosition());
        startRectPos = button;
        endRecpos = Pos_Level_Opening;
        SetArrowsAndModeButtons(false, index);
        StartCoroutine(OpenLevels(0.2f, index));
    } else {
        startRectPos = button;
        endRecpos = Prev_Level_Position;
        StartCoroutine(NavigationButtons());
        StartCoroutine(CloseLevels(0, index));
    }
}

// Brings back the page arrows as well, after the 0.8 s wait in NavigationButtons.
void LevelSelectionScript::EnableAllOtherModeButtons() { StartCoroutine(NavigationButtons()); }

void LevelSelectionScript::makeReadyToClick() {
    log().Info("making it click");
    readyToClick = true;
}

void LevelSelectionScript::Update() {
    if (!startRectPos || !endRecpos) return;
    log().Info("Moving");
    qt::RectTransform* button = ModeButtons[size_t(globalIndex)].Get();
    glm::vec2 from = startRectPos->WorldPosition();
    glm::vec2 to = endRecpos->WorldPosition();
    // startRectPos is the moving button itself, so each frame covers a share of what is left and
    // the motion slows as it arrives. At speed 8 and 1/60 s the share is about 0.133: 300 units
    // become 260. The clamp keeps a frame longer than 0.125 s from overshooting.
    float t = std::clamp(speed * time().deltaTime, 0.0f, 1.0f);
    button->SetWorldPosition(from + (to - from) * t);
    float remaining = glm::distance(button->WorldPosition(), to);
    log().Info(std::to_string(remaining));
    // The distance only shrinks by a share, so it might never reach zero; under one unit counts as
    // arrived, and clearing the references stops the motion.
    if (remaining < 1) {
        startRectPos = nullptr;
        endRecpos = nullptr;
    }
}

qt::Routine LevelSelectionScript::StartDelay(float delay) {
    co_await qt::WaitForSeconds(delay);
    // Without a thread (the browser) the level's pictures are made over the card's frames, and
    // a slow device is not done in its time: what is left would all be made in the level's
    // first frame. The card stays up for them a little longer instead.
    const double until = time().unscaledTime + kMostExtraSeconds;
    while (!LevelPicturesMade() && time().unscaledTime < until) co_await qt::NextFrame();
    engine().LoadSceneAsync(SceneNames::GamePlay);
}

bool LevelSelectionScript::LevelPicturesMade() const {
    qt::TextureCache& textures = services().Get<qt::Graphics>().textures();
    if (!textures.worker().InFrames()) return true;  // a thread makes them as the level opens
    auto* warmer = loadingImage ? loadingImage->GetComponent<qt::ScreenWarmer>() : nullptr;
    // A card without a warmer counts as warmed, but the texture cache must still have nothing
    // pending.
    return (!warmer || warmer->Done()) && textures.RastersPending() == 0;
}

// The level bar is the mode button's first child, so the order of children matters. Without a
// child or an Animation on it, nothing plays.
qt::Routine LevelSelectionScript::OpenLevels(float waitTime, int index) {
    co_await qt::WaitForSeconds(waitTime);
    qt::Transform* bar = ModeButtons[size_t(index)]->transform().GetChild(0);
    if (bar)
        if (auto* animation = bar->gameObject().GetComponent<qt::Animation>()) animation->Play(Clips::OpenLevelBar);
}

qt::Routine LevelSelectionScript::CloseLevels(float waitTime, int index) {
    co_await qt::WaitForSeconds(waitTime);
    qt::Transform* bar = ModeButtons[size_t(index)]->transform().GetChild(0);
    if (bar)
        if (auto* animation = bar->gameObject().GetComponent<qt::Animation>()) animation->Play(Clips::CloseLevelBar);
}

// The wait gives a closing button time to slide back before the arrows and the other mode buttons
// return.
qt::Routine LevelSelectionScript::NavigationButtons() {
    co_await qt::WaitForSeconds(0.8f);
    SetArrowsAndModeButtons(true, -1);
}
