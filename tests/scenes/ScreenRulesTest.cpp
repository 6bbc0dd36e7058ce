// Rules every screen keeps on every window shape and density, checked on the real scenes
// headless: every control inside the safe area and none under the banner strip, every
// dialog's contents inside its panel and off its rim, no black bars beside the game's view,
// the sky and hills left out behind the ground without a pixel's difference, and the ad
// network's consent card and banner as large in game units on a dense phone as anywhere.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GamePlayScript.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/PersistentKeys.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"
#include "tools/BannerClearance.h"

using namespace qt;
using namespace qt::test;

namespace {

struct Size {
    int width, height;  // window points
    float ratio = 1;  // pixels per point
    Insets safe{};  // points
};
// 16:9, 20:9, 4:3, 21:9 and a 20:9 phone at its density with a notch and rounded corners.
const Size kSizes[] = {
    {1280, 720}, {2400, 1080}, {1024, 768}, {2520, 1080}, {915, 412, 2.625f, {34, 0, 16, 8}},
};

std::string Named(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) +
           (size.ratio != 1 ? " at " + std::to_string(size.ratio) : "");
}

struct Screen {
    TestEngine t;
    Screen(Size size, const char* scene, int level = 5) : t(Config(size)) {
        GameConstants::ResetAllStatic();
        t->store().SetInt(PersistentKeys::cash, 100);
        t->store().SetInt(PersistentKeys::unlockLevelNo, 50);
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);
        GameConstants::levelNo = level;
        t->LoadSceneNow(scene);
        t.Frames(3);
    }
    static EngineConfig Config(Size size) {
        EngineConfig config;
        config.width = size.width;
        config.height = size.height;
        config.pixelRatio = size.ratio;
        config.safeArea = size.safe;
        config.ads = "nofill";
        return config;
    }
    void Show(const char* name, bool shown = true) {
        GameObject* o = t.scene().Find(name, true);
        ASSERT_TRUE(o) << name;
        o->SetActive(shown);
        t.Frames(2);
    }
    // The object's rectangle in window points, y down.
    Rect Points(const RectTransform& rect) {
        const Canvas* canvas = rect.canvas();
        const Rect pixels = canvas->ToPixels(rect.WorldRect());
        const glm::vec2 perPoint = t->graphics().PixelsPerPoint();
        return {pixels.x / perPoint.x, pixels.y / perPoint.y, pixels.width / perPoint.x, pixels.height / perPoint.y};
    }
    std::vector<RectTransform*> Controls() {
        std::vector<RectTransform*> found;
        for (Selectable* control : t.scene().FindObjectsOfType<Selectable>())
            if (auto* rect = control->GetComponent<RectTransform>(); rect && control->IsInteractable())
                found.push_back(rect);
        return found;
    }
    // Every control a tap reaches now that overlaps the banner strip, at the safe area's corner.
    std::vector<std::string> UnderBanner() {
        const Graphics& g = t->graphics();
        const glm::vec2 strip = BannerClearance::kStripUnits * g.UnitScale() / g.PixelsPerPoint();
        const Rect box{g.SafeArea().left, g.SafeArea().top, strip.x, strip.y};
        std::vector<std::string> found;
        for (RectTransform* rect : Controls())
            if (Points(*rect).Overlaps(box)) found.push_back(rect->gameObject().name);
        return found;
    }
    // Every control a tap reaches now that reaches into the notch or a rounded corner.
    std::vector<std::string> OutsideSafeArea() {
        constexpr float kSlack = 1;  // canvas units
        std::vector<std::string> found;
        for (RectTransform* rect : Controls()) {
            const Rect safe = rect->canvas()->SafeRect(), r = rect->WorldRect();
            const Rect whole{0, 0, rect->canvas()->Size().x, rect->canvas()->Size().y};
            if (!r.Overlaps(whole)) continue;  // a tile on another page of the board
            if (r.x < safe.x - kSlack || r.y < safe.y - kSlack || r.Max().x > safe.Max().x + kSlack ||
                r.Max().y > safe.Max().y + kSlack)
                found.push_back(rect->gameObject().name);
        }
        return found;
    }
};

// A scene and the panels to try in it. All of its panels share one Screen, so each must be closed
// before the next opens.
struct Shown {
    const char* scene;
    std::vector<const char*> panels;  // opened one after the other (and closed again)
};

TEST(ScreenRulesTest, EveryControlSitsInsideTheSafeAreaAndNoneUnderTheBannerStrip) {
    const Shown screens[] = {
        {"MainMenu", {"", "LevelSelectionPanel", "CarSelectionPanel", "SettingsPanel", "ExitDialog"}},
        {"GamePlay", {"", "PauseDialog"}},
        {"RockSmash", {""}},
    };
    for (Size size : kSizes)
        for (const Shown& s : screens) {
            Screen screen(size, s.scene);
            for (const char* panel : s.panels) {
                if (*panel) screen.Show(panel);
                EXPECT_EQ(screen.UnderBanner(), std::vector<std::string>{})
                    << s.scene << " " << panel << " at " << Named(size);
                EXPECT_EQ(screen.OutsideSafeArea(), std::vector<std::string>{})
                    << s.scene << " " << panel << " at " << Named(size);
                if (*panel) screen.Show(panel, false);
            }
        }
}

TEST(ScreenRulesTest, EveryDialogKeepsItsContentsInsideItsPanelAndItsPanelOnTheScreen) {
    constexpr float kSlack = 2;  // canvas units
    constexpr float kRim = 24;  // the panel picture's rim (ui/panel.svg), canvas units
    for (Size size : kSizes)
        for (const char* scene : {"MainMenu", "GamePlay", "RockSmash"}) {
            Screen screen(size, scene);
            for (RectTransform* rect : screen.t.scene().FindObjectsOfType<RectTransform>(true)) {
                if (rect->gameObject().name != "Panel") continue;
                const Rect panel = rect->WorldRect();
                const glm::vec2 screenSize = rect->canvas()->Size();
                EXPECT_TRUE(panel.x >= -kSlack && panel.Max().x <= screenSize.x + kSlack && panel.y >= -kSlack &&
                            panel.Max().y <= screenSize.y + kSlack)
                    << scene << ": " << rect->transform().Parent()->gameObject().name << " leaves the screen at "
                    << Named(size);
                for (RectTransform* part : rect->gameObject().GetComponentsInChildren<RectTransform>(true)) {
                    const std::string& name = part->gameObject().name;
                    const Rect r = part->WorldRect();
                    // The title ribbon sits across the panel's top edge by design; the rest keeps off
                    // the panel's rim (a button on it looks dropped there).
                    const bool ribbon = name.find("Title") != std::string::npos;
                    const float rim = part == rect ? 0 : kRim;
                    const bool inside = r.x >= panel.x + rim - kSlack && r.Max().x <= panel.Max().x - rim + kSlack &&
                                        r.y >= panel.y + rim - kSlack &&
                                        (ribbon || r.Max().y <= panel.Max().y - rim + kSlack);
                    EXPECT_TRUE(inside) << scene << ": " << rect->transform().Parent()->gameObject().name << "/" << name
                                        << " leaves its panel or lies on its rim at " << Named(size);
                    // ...and stays on the screen with it (a wide panel's ribbon once stood above a 20:9 top).
                    if (ribbon) {
                        EXPECT_TRUE(r.y >= -kSlack && r.Max().y <= screenSize.y + kSlack)
                            << scene << ": " << rect->transform().Parent()->gameObject().name << "/" << name
                            << " leaves the screen at " << Named(size);
                    }
                }
            }
        }
}

// A cheer is there to be read, then goes: it never sits over the play until the run ends.
TEST(ScreenRulesTest, ACheerGoesAgainAfterAMoment) {
    for (const char* scene : {"GamePlay", "RockSmash"}) {
        Screen screen(kSizes[0], scene);
        GamePlayScript* game = screen.t.scene().FindObjectOfType<GamePlayScript>();
        // Stops the test before the pointer is used below.
        ASSERT_TRUE(game) << scene;
        game->DisplayTextAnimation("NICE SMASH!");
        // The text must still be up after 30 frames and gone after 120 in all, so both a cheer
        // that vanishes at once and one that stays are caught.
        screen.t.Frames(30);
        EXPECT_TRUE(game->rewardText->gameObject().activeInHierarchy()) << scene;
        screen.t.Frames(90);
        EXPECT_FALSE(game->rewardText->gameObject().activeInHierarchy()) << scene;
    }
}

// The widest run of columns that are (nearly all) black from top to bottom, in pixels.
int WidestBlackColumns(const PixelProbe& shot) {
    int widest = 0, run = 0;
    for (int x = 0; x < shot.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const Rgb c = shot.At(x, y);
            dark += c.r < 10 && c.g < 10 && c.b < 10;
        }
        // Nine tenths of the column must be dark, worked out in whole numbers: at height 720 that
        // is 648 pixels. One brighter column sets the run back to zero, so separate dark columns
        // do not add up.
        run = dark * 10 >= shot.height() * 9 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

TEST(ScreenRulesTest, TheGameViewHasNoBlackBarsBesideIt) {
    for (Size size : kSizes)
        for (const char* scene : {"GamePlay", "RockSmash"}) {
            Screen screen(size, scene, 45);
            PixelProbe shot(*screen.t.engine, screen.t.dir / "shot.png");
            ASSERT_TRUE(shot.ok());
            EXPECT_LE(WidestBlackColumns(shot), 3) << scene << " at " << Named(size);
        }
}

// The camera leaves out what the ground hides: the same frame drawn whole is the same picture,
// on levels of every band, at the start and farther up the road, on a wide and an upright screen.
TEST(ScreenRulesTest, WhatTheGroundHidesIsLeftOutWithoutAPixelsDifference) {
    for (Size size : {kSizes[1], Size{412, 915, 2.625f}})
        for (int level : {1, 18, 33, 50}) {
            SCOPED_TRACE(Named(size) + ", level " + std::to_string(level));
            Screen screen(size, "GamePlay", level);
            screen.t.Frames(200);  // on up the road
            screen.t->time().timeScale = 0;  // nothing moves between the two pictures
            Camera& camera = *screen.t.scene().Find("GameplayCamera")->GetComponent<Camera>();
            ASSERT_TRUE(camera.coveredBelow);
            const ScreenMapping view = screen.t->graphics().MappingFor(camera);
            const Rect seen = view.VisibleWorld();
            const float floor = view.WorldToPixel({0, camera.coveredBelow(seen.x, seen.x + seen.width)}).y;
            EXPECT_LT(floor, view.Viewport().Max().y * 0.9f) << "the cover leaves out little";
            PixelProbe covered(*screen.t.engine, screen.t.dir / "covered.png");
            camera.coveredBelow = nullptr;
            PixelProbe whole(*screen.t.engine, screen.t.dir / "whole.png");
            ASSERT_TRUE(covered.ok() && whole.ok());
            int differ = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) differ += covered.At(x, y) != whole.At(x, y);
            EXPECT_EQ(differ, 0);
        }
}

// The card's panel, measured along the screen's middle row: its share of the width.
float ConsentShare(Size size) {
    EngineConfig config = Screen::Config(size);
    config.ads = "fill";
    TestEngine run(config);
    GameConstants::ResetAllStatic();
    RegisterGameScenes(*run.engine);
    run->LoadSceneNow("MainMenu");
    for (int i = 0; i < 300 && static_cast<SimulatedAdNetwork&>(run->ads()).Overlay() != "consent"; ++i) run.Frames(1);
    EXPECT_EQ(static_cast<SimulatedAdNetwork&>(run->ads()).Overlay(), "consent");
    const std::optional<glm::vec2> yes = run->ads().WindowCenterOf("AdConsentYes");
    EXPECT_TRUE(yes && yes->x > 0 && yes->y > 0 && yes->x < size.width && yes->y < size.height);
    PixelProbe shot(*run.engine, run.dir / "consent.png");
    int panel = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const Rgb c = shot.At(x, shot.height() / 2 - shot.height() / 5);  // above the buttons
        panel += c.r > 230 && c.g > 230 && c.b > 235;
    }
    return float(panel) / float(shot.width());
}

TEST(ScreenRulesTest, TheConsentCardIsAsLargeOnADensePhoneAsOnAPlainScreenOfItsShape) {
    const float dense = ConsentShare({915, 412, 2.625f});
    EXPECT_NEAR(dense, ConsentShare({2402, 1082}), 0.01f);
    EXPECT_GT(dense, 0.3f);
    EXPECT_LT(dense, 0.6f);  // it was 0.79 when points were scaled by the density
}

// Headless tests draw a frame only when they look at it: a real screen plays without drawing,
// pixels are read only from a frame drawn for it, and a read of an undrawn frame fails loudly.
TEST(ScreenRulesTest, AScreenIsDrawnOnlyForTheFramesATestLooksAt) {
    Screen screen(kSizes[0], "GamePlay");
    Graphics& graphics = screen.t->graphics();
    screen.t.Frames(30);
    EXPECT_EQ(graphics.FramesDrawn(), 0);
    const std::string undrawn = screen.t.dir / "undrawn.png";
    EXPECT_FALSE(graphics.SaveScreenshot(undrawn));
    EXPECT_FALSE(std::filesystem::exists(undrawn));
    const std::vector<LogEntry>& log = screen.t->log().Entries();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const LogEntry& e) {
        return e.level == LogLevel::Error && e.text == "screenshot " + undrawn + " refused: this frame was not drawn";
    }));

    PixelProbe shot(*screen.t.engine, screen.t.dir / "shot.png");
    EXPECT_EQ(graphics.FramesDrawn(), 1);
    EXPECT_LE(WidestBlackColumns(shot), 3);  // the level itself, not an empty buffer
    screen.t.Frames(1);  // once presented, that frame is gone too
    EXPECT_FALSE(graphics.SaveScreenshot(undrawn));
    EXPECT_EQ(graphics.FramesDrawn(), 1);
}

}  // namespace
