// The level selection panel of the menu scene: 50 level tiles on a strip of three pages,
// page arrows and dots, the two mode buttons with their level bars, Start and Back.
#include <fmt/format.h>

#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationClip.h"
#include "scenes/Bind.h"
#include "scenes/MenuPanels.h"
#include "scenes/UiKit.h"
#include "state/ClipNames.h"
#include "state/GameCounts.h"
#include "tools/SelectedLevelHighlight.h"
#include "tools/StripFade.h"

using ui::At;
using ui::Fill;

namespace {

// The step leaves a gap of 12 between neighbouring tiles.
constexpr float kTile = 88, kTileStep = 100;
constexpr glm::vec2 kBoardCentre{0, -5};

// rows: how many rows the tile's page has, so a short last page sits in the middle.
qt::GameObject* LevelTile(qt::GameObject* page, int n, int rows, LevelSelectionScript& levels) {
    // The slot counts from 0 within the page, five to a row from the top left. Slot 7 on a page of
    // four rows is column 2, row 1: x = 0 and y = (1.5 - 1) * 100 + 12 = 62. On a page of two rows
    // the same slot sits at y = -38.
    const int slot = (n - 1) % GameCounts::levelsPerPage;
    const glm::vec2 at{(slot % 5 - 2) * kTileStep, ((rows - 1) * 0.5f - slot / 5) * kTileStep + 12};
    qt::Button* tile =
        ui::MakeButton(page, fmt::format("Level {}", n), At({0.5f, 0.5f}, at, {kTile, kTile}), "ui/level_button.svg",
                       "", Bind(&levels, &LevelSelectionScript::PressedLeveButton_OnClick, n));
    qt::UIText* number = ui::Label(&tile->gameObject(), "Number", At({0.5f, 0.5f}, {0, 13}, {kTile, 60}),
                                   std::to_string(n), 38, ui::palette::cream);
    number->outline = true;
    number->outlineColor = {0.55f, 0.3f, 0.05f, 0.9f};
    number->outlineWidth = 2;
    // The stars of all tiles go into one flat list, so level n owns entries (n - 1) * 3 to (n - 1)
    // * 3 + 2: level 4 has 9, 10 and 11. That holds only because BuildStrip makes the tiles in
    // level order. The middle star sits 2 units higher than its neighbours.
    for (int i = 0; i < 3; ++i)  // under the number, above the tile's lip, lit as they are earned
        levels.levelStars.emplace_back(ui::Image(&tile->gameObject(), fmt::format("Star {}", i + 1),
                                                 At({0.5f, 0}, {(i - 1) * 23.0f, i == 1 ? 24.0f : 22.0f}, {24, 24}),
                                                 "ui/icon_star.svg", levels.missingStar));
    // A locked tile: the same tile greyed, its number dimmed and a padlock in the corner, all
    // drawn over the bright one. It takes no press, so a locked tile still reaches the script.
    qt::UIImage* lock = ui::Image(&tile->gameObject(), "Lock", Fill(), "ui/level_button.svg", {0.5f, 0.5f, 0.56f, 1});
    qt::UIText* dimmed = ui::Label(&lock->gameObject(), "LockedNumber", At({0.5f, 0.5f}, {0, 4}, {kTile, 60}),
                                   std::to_string(n), 38, {0.78f, 0.78f, 0.8f, 1});
    dimmed->outline = true;
    dimmed->outlineColor = {0.2f, 0.2f, 0.24f, 0.9f};
    dimmed->outlineWidth = 2;
    ui::Image(&lock->gameObject(), "Padlock", At({1, 0}, {-14, 16}, {34, 34}), "ui/icon_lock.svg", {1, 0.86f, 0.4f, 1});
    // One entry for each tile, in level order, so level n's cover is at index n - 1.
    levels.locked_Images.emplace_back(&lock->gameObject());
    return &tile->gameObject();
}

// Lays the pages side by side on one strip, pageWidth apart, so moving the strip left by p *
// pageWidth brings page p to the board. The returned tiles run in level order across the pages:
// level n is at index n - 1.
std::vector<qt::Ref<qt::GameObject>> BuildStrip(qt::GameObject* panel, LevelSelectionScript& levels) {
    qt::GameObject* strip = ui::Node(panel, "LevelStrip", At({0.5f, 0.5f}, kBoardCentre, {500, 400}));
    levels.levelImage_Child = strip;
    std::vector<qt::Ref<qt::GameObject>> tiles;
    for (int p = 0; p * GameCounts::levelsPerPage < GameCounts::levels; ++p) {
        qt::GameObject* page = ui::Node(strip, fmt::format("Page {}", p + 1),
                                        At({0.5f, 0.5f}, {p * GameCounts::pageWidth, 0}, {500, 400}));
        // The last page may be short: `last` stops at the number of levels, and the row count is
        // rounded up from what is left. Levels 41 to 50 would give 9 / 5 + 1 = 2 rows.
        const int first = p * GameCounts::levelsPerPage + 1,
                  last = std::min(GameCounts::levels, (p + 1) * GameCounts::levelsPerPage);
        for (int n = first; n <= last; ++n) tiles.emplace_back(LevelTile(page, n, (last - first) / 5 + 1, levels));
    }
    return tiles;
}

// Each dot is a dark ring that always shows, with a gold disc in the same place that starts
// switched off. Only the discs go to the script, in page order, so numberImage[p] belongs to page
// p. The count of three is written out here while BuildStrip works its pages out from GameCounts,
// so the two have to be changed together.
void BuildPageDots(qt::GameObject* panel, LevelSelectionScript& levels) {
    for (int p = 0; p < 3; ++p) {
        const ui::Place place = At({0.5f, 0.5f}, {kBoardCentre.x + (p - 1) * 34.0f, kBoardCentre.y - 246},
                                   {20, 20});  // under the board, clear of its frame
        ui::Image(panel, fmt::format("PageDot {}", p + 1), place, "ui/ring.svg", {0.3f, 0.2f, 0.12f, 0.8f});
        qt::UIImage* on =
            ui::Image(panel, fmt::format("PageDotOn {}", p + 1), place, "fx/particle_soft.svg", ui::palette::gold);
        on->gameObject().transform().SetLocalScale(glm::vec3(1.6f));
        on->gameObject().SetActive(false);
        levels.numberImage.emplace_back(&on->gameObject());
    }
}

// The bar pops out of its mode button's place into the bottom-left corner of the safe area,
// beside the opened button and below the board (which it would hide on a 4:3 screen), with a
// small overshoot. It is laid out in the safe area, not the gliding button.
void AddBarClips(qt::GameObject* bar, glm::vec2 from) {
    // Both clips move the bar between the same two places in opposite directions, and nothing
    // plays until a clip is asked for by name. `from` must be measured like the bar's own place,
    // from the bottom-left corner of the safe area.
    auto* animation = bar->AddComponent<qt::Animation>();
    animation->playAutomatically = false;
    const glm::vec3 closed{from, 0}, open{16, 10, 0};
    qt::AnimationClip opening(Clips::OpenLevelBar);
    // The bar reaches its open place at 0.22 s while 8% too large, then settles to full size by
    // 0.32 s without moving.
    opening.Scale("", {{0, glm::vec3(0)}, {0.22f, glm::vec3(1.08f)}, {0.32f, glm::vec3(1)}});
    opening.Position("", {{0, closed}, {0.22f, open}});
    animation->AddClip(std::move(opening));
    qt::AnimationClip closing(Clips::CloseLevelBar);
    closing.Scale("", {{0, glm::vec3(1)}, {0.2f, glm::vec3(0)}});
    closing.Position("", {{0, open}, {0.2f, closed}});
    animation->AddClip(std::move(closing));
    // At scale zero the bar can't be seen, which matches both the first key of the opening clip
    // and the last key of the closing one.
    bar->transform().SetLocalScale(glm::vec3(0));
}

struct Mode {
    const char* name;
    const char* caption;
    const char* sprite;
    const char* description;
    int firstLevel;  // opening the mode turns the board to this level's page
};

// The order of the table is the index of a mode everywhere else: it is the number handed to
// Clicked and the position in ModeButtons.
void BuildModeButtons(qt::GameObject* panel, LevelSelectionScript& levels) {
    const Mode modes[] = {
        {"EasyRoadsButton", "EASY ROADS", "ui/button_green.svg",
         "Levels 1 - 20\nGentle hills and light props. Learn to aim!", 1},
        {"HardClimbsButton", "HARD CLIMBS", "ui/button_red.svg",
         "Levels 21 - 50\nSteep passes, heavy props. Every stone counts!", 21},
    };
    for (int i = 0; i < 2; ++i) {
        const Mode& m = modes[i];
        // The press handler keeps this handle instead of a bare pointer, so it can tell when the
        // script is gone and do nothing.
        qt::Ref<LevelSelectionScript> board(&levels);
        // Pages count from 0 and levels from 1, hence the subtraction: level 1 is on page 0.
        const int page = (m.firstLevel - 1) / GameCounts::levelsPerPage;
        // The buttons stand at x = 140 and x = 370, which leaves 15 units between two faces 215
        // wide.
        qt::Button* button = ui::MakeButton(panel, m.name, At({0, 0}, {140 + i * 230.0f, 58}, {215, 80}), m.sprite, "",
                                            [board, i, page] {
                                                if (!board) return;
                                                // Tested before Clicked runs, so the board turns by
                                                // the state the press found: with `clicked` already
                                                // set, the page stays where it is.
                                                if (!board->clicked) board->GoToPage(page);
                                                board->Clicked(i);
                                            });
        // The button's own place once more, as the bar is laid out in the safe area and can't take
        // it from its parent. If the button moves, this has to follow, or the bar will shrink into
        // the wrong spot.
        const glm::vec2 home{140 + i * 230.0f, 58};
        qt::GameObject* bar = ui::Node(&button->gameObject(), "LevelBar", At({0, 0}, home, {400, 124}, {0, 0}));
        bar->GetComponent<qt::RectTransform>()->area = qt::RectTransform::Area::SafeArea;
        ui::Image(bar, "BarPanel", Fill(), "ui/panel_small.svg");
        ui::Label(bar, "BarText", Fill(18), m.description, 23, ui::palette::panelText);
        AddBarClips(bar, home);
        ui::Label(&button->gameObject(), "Label", Fill(15), m.caption, 25)->outline = true;  // clear of the rim
        levels.ModeButtons.emplace_back(button->gameObject().GetComponent<qt::RectTransform>());
    }
    // Two nodes without a picture that only mark places for the script. Both share the mode
    // buttons' height of 58, and the second lies exactly where the first mode button is built, so
    // it must move along with that button.
    levels.Pos_Level_Opening =
        ui::Node(panel, "Pos_Level_Opening", At({0.5f, 0}, {0, 58}, {10, 10}))->GetComponent<qt::RectTransform>();
    levels.Prev_Level_Position =
        ui::Node(panel, "Prev_Level_Position", At({0, 0}, {140, 58}, {10, 10}))->GetComponent<qt::RectTransform>();
}

// Made after the board and the buttons, so it is drawn over them. OK only calls the script, which
// gets the dialog through lockDialog.
qt::GameObject* BuildLockDialog(qt::GameObject* panel, LevelSelectionScript& levels) {
    qt::GameObject* dialog = ui::Dialog(panel, "LockDialog", "LOCKED", {580, 380});
    qt::GameObject* inside = ui::DialogPanel(dialog);
    ui::Image(inside, "LockIcon", At({0.5f, 0.5f}, {0, 60}, {80, 80}), "ui/icon_lock.svg", ui::palette::panelText);
    ui::Label(inside, "LockText", At({0.5f, 0.5f}, {0, -25}, {480, 80}),
              "Clear the level before it to unlock this one.", 28, ui::palette::panelText);
    ui::MakeButton(inside, "LockOkButton", At({0.5f, 0}, {0, 72}, {220, 86}), "ui/button_green.svg", "OK",
                   Bind(&levels, &LevelSelectionScript::Locked_OKBUtton_OnClick));
    return dialog;
}

}  // namespace

// Returns the script and leaves the panel switched off. The menu's main panel has to be built
// already, and the caller still has to set loadingImage on the result.
LevelSelectionScript* BuildLevelSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu,
                                               SoundManagerScript& sound) {
    qt::GameObject* panel = ui::SafePanel(canvas, "LevelSelectionPanel");
    // Beside the panel, not on it: its set-up runs when the menu scene is created, not when
    // the panel first opens.
    auto* levels = canvas->scene().CreateObject("LevelSelection")->AddComponent<LevelSelectionScript>();
    levels->soundManager_Script = &sound;
    levels->levelSelection_UI = panel;
    // Copied now, not looked up later: if menu.mainMenu_UI were still empty here, this script
    // would have no main panel.
    levels->mainMenu_UI = menu.mainMenu_UI;
    levels->backGround = ui::Backdrop(panel, "LevelBackground", "ui/menu_background.svg");
    // One backdrop for each page, in page order. The first is the picture the panel already shows.
    for (const char* page : {"ui/menu_background.svg", "ui/menu_background_dusk.svg", "ui/menu_background_night.svg"})
        levels->backgroundImages.push_back(ui::LoadSprite(panel->scene(), page));

    ui::ClearOfBanner(ui::IconButton(panel, "LevelBackButton", At({0, 1}, {70, -66}, {96, 96}),
                                     "ui/button_round_orange.svg", "ui/icon_home.svg",
                                     Bind(levels, &LevelSelectionScript::BackButton_OnClick)));
    ui::TitleRibbon(panel, "SELECT LEVEL", 540, -62, 40);
    levels->starsTotal_Text =
        ui::StatPlate(panel, "StarsPlate", At({1, 1}, {-150, -62}, {240, 84}), "ui/icon_star.svg", ui::palette::gold);
    qt::UIImage* board = ui::Image(panel, "Board", At({0.5f, 0.5f}, kBoardCentre, {580, 440}), "ui/panel.svg");
    // Made before the strip so that the tiles are drawn over it. It is 30 larger than a tile, so
    // 15 units show on each side. The centre is only where it starts; SelectedLevelHighlight gets
    // it as its marker.
    qt::UIImage* ring = ui::Image(panel, "SelectedLevelRing", At({0.5f, 0.5f}, {0, 0}, {kTile + 30, kTile + 30}),
                                  "ui/ring.svg", ui::palette::gold);
    std::vector<qt::Ref<qt::GameObject>> tiles = BuildStrip(panel, *levels);
    BuildPageDots(panel, *levels);

    // The board is 580 wide, so its edge is 290 from the centre; an arrow 92 wide at 345 begins at
    // 299 and stays 9 units clear of it. The next arrow mirrors this.
    levels->prevLevel_Button =
        &ui::IconButton(panel, "PrevPageButton", At({0.5f, 0.5f}, {-345, kBoardCentre.y}, {92, 92}),
                        "ui/button_round_blue.svg", "ui/icon_prev.svg",
                        Bind(levels, &LevelSelectionScript::PreviousButton_OnClick))
             ->gameObject();
    levels->nextLevel_Button =
        &ui::IconButton(panel, "NextPageButton", At({0.5f, 0.5f}, {345, kBoardCentre.y}, {92, 92}),
                        "ui/button_round_blue.svg", "ui/icon_next.svg",
                        Bind(levels, &LevelSelectionScript::NextButton_OnClick))
             ->gameObject();
    BuildModeButtons(panel, *levels);
    // Given no caption of its own, because two labels share its face: START above the middle and
    // the level's line below it.
    qt::Button* start = ui::MakeButton(panel, "StartButton", At({1, 0}, {-160, 62}, {270, 100}), "ui/button_green.svg",
                                       "", Bind(levels, &LevelSelectionScript::StartButton_OnClick));
    ui::Label(&start->gameObject(), "Label", At({0.5f, 0.5f}, {0, 16}, {250, 50}), "START", 40)->outline = true;
    qt::UIText* startText = ui::Label(&start->gameObject(), "LevelCaption", At({0.5f, 0.5f}, {0, -22}, {250, 32}),
                                      "LEVEL 1", 24, ui::palette::cream);

    auto* highlight = panel->AddComponent<SelectedLevelHighlight>();
    highlight->levelSelection = levels;
    // A copy, since StripFade needs the same list. It must be taken before `tiles` is moved from
    // below.
    highlight->levelButtons = tiles;
    auto* fade = panel->AddComponent<StripFade>();
    fade->window = board->gameObject().GetComponent<qt::RectTransform>();
    fade->items = std::move(tiles);
    // The ring is not among the tiles, so it is added by hand to fade with them at the board's
    // edges.
    fade->items.emplace_back(&ring->gameObject());
    highlight->marker = &ring->gameObject();
    highlight->startText = startText;

    levels->lockDialog = BuildLockDialog(panel, *levels);
    // The other pages' backdrops, never shown here: the screen warmers make them at the size
    // the backdrop is drawn at, so that turning a page swaps pictures already made.
    for (size_t page = 1; page < levels->backgroundImages.size(); ++page) {
        qt::UIImage* ahead = ui::Backdrop(panel, "PageBackdropAhead", "");
        ahead->sprite = levels->backgroundImages[page];
        ahead->gameObject().SetActive(false);
    }
    ui::CurtainIn(panel);
    // Switched off last, once the whole tree is in place; the script keeps the panel as
    // levelSelection_UI for opening it.
    panel->SetActive(false);
    return levels;
}
