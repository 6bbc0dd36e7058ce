// Every text the game shows fits where it is drawn, on every screen shape and density and with
// the largest cash a save can hold: the string's drawn lines lie inside the text's own
// rectangle (a number that wraps onto a second line or spills sideways fails), and no text
// lies over a control it is not part of (a tip over the level tiles fails). Checked on the
// real scenes headless, through the UI's own layout.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/GameOverScript.h"
#include "runtime/platform/SimulatedAdNetwork.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/UIGraphic.h"
#include "runtime/ui/UIText.h"
#include "scenes/GameScenes.h"
#include "state/GameConstants.h"
#include "state/PersistentKeys.h"
#include "tests/TestSupport.h"
#include "tests/ads/AdTestSupport.h"

using namespace qt;
using namespace qt::test;

namespace {

struct Size {
    int width, height;  // window points
    float ratio = 1;
};
const Size kSizes[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {915, 412, 2.625f}, {2520, 1080}};

std::string Named(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.ratio != 1 ? " dense" : "");
}

std::string Text(const Rect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
           inner.Max().y <= outer.Max().y + slack;
}

bool PartOf(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// What an object is drawn as part of: the modal dialog it is in (its shade takes every press
// beneath), else its panel, the canvas's child. Texts and controls meet only within one.
const GameObject* Layer(const GameObject& object) {
    const Transform* t = &object.transform();
    for (; t->Parent() && !t->Parent()->gameObject().GetComponent<Canvas>(); t = t->Parent())
        if (const auto* rect = t->gameObject().GetComponent<RectTransform>();
            rect && rect->area == RectTransform::Area::Screen && t->gameObject().GetComponent<Selectable>() == nullptr)
            if (const auto* shade = t->gameObject().GetComponent<UIGraphic>(); shade && shade->raycastTarget) break;
    return &t->gameObject();
}

struct Screen {
    TestEngine t;
    explicit Screen(Size size) : t(Config(size)) {
        GameConstants::ResetAllStatic();
        t->store().SetInt(PersistentKeys::cash, INT_MAX);
        t->store().SetInt(PersistentKeys::unlockLevelNo, 50);
        t->store().SetInt(SimulatedAdNetwork::kConsentKey, int(ConsentStatus::Consented));
        RegisterGameScenes(*t.engine);
    }
    static EngineConfig Config(Size size) {
        EngineConfig config;
        config.width = size.width;
        config.height = size.height;
        config.pixelRatio = size.ratio;
        config.ads = "nofill";
        return config;
    }
    void Open(const char* scene, int level = 5) {
        GameConstants::levelNo = level;
        t->LoadSceneNow(scene);
        t.Frames(3);
    }
    GameObject& Find(const char* name) {
        GameObject* o = t.scene().Find(name, true);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Back-buffer pixels.
    static Rect Pixels(RectTransform& rect) { return rect.canvas()->ToPixels(rect.WorldRect()); }

    // Each text on screen that leaves its rectangle or lies over a control of another object.
    std::vector<std::string> Misfits() {
        const float slack = 2 * t->graphics().UnitScale();  // two game units
        std::vector<Selectable*> controls;
        for (Selectable* c : t.scene().FindObjectsOfType<Selectable>())
            if (c->IsInteractable() && c->GetComponent<RectTransform>()) controls.push_back(c);
        std::vector<std::string> found;
        for (UIText* text : t.scene().FindObjectsOfType<UIText>()) {
            RectTransform* rect = text->GetComponent<RectTransform>();
            if (!text->IsActiveAndEnabled() || text->text.empty() || !rect || !rect->canvas()) continue;
            const Rect drawn = text->DrawnRect(*rect->canvas());
            if (drawn.width <= 0) continue;
            const std::string name = text->gameObject().name + " \"" + text->text + "\"";
            if (const Rect box = Pixels(*rect); !Inside(drawn, box, slack))
                found.push_back(name + " leaves its rectangle (" + Text(drawn) + " in " + Text(box) + ")");
            for (Selectable* c : controls) {
                const Rect under = Pixels(*c->GetComponent<RectTransform>());
                const Rect core{drawn.x + slack, drawn.y + slack, drawn.width - 2 * slack, drawn.height - 2 * slack};
                if (Layer(c->gameObject()) == Layer(text->gameObject()) &&
                    !PartOf(text->gameObject(), c->gameObject()) && core.Overlaps(under))
                    found.push_back(name + " covers " + c->gameObject().name);
            }
        }
        return found;
    }
};

// Each screen a player opens, as the player gets there.
struct Step {
    const char* what;
    std::function<void(Screen&)> open;
};

TEST(TextFitTest, EveryTextFitsItsPlateOnEveryScreenAndSizeWithTheLargestCash) {
    auto press = [](const char* name) {
        return [name](Screen& s) {
            s.t.Frames(1);
            ASSERT_TRUE(PressUi(s.t, name)) << name;
            s.t.Frames(60);
        };
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> scenes = {
        {"MainMenu",
         {{"menu", [](Screen& s) { s.t.Frames(60); }},
          {"settings", press("SettingsButton")},
          {"exit", [&](Screen& s) { press("SettingsOkButton")(s), press("ExitButton")(s); }},
          {"levels", [&](Screen& s) { press("ExitNoButton")(s), press("PlayButton")(s); }},
          {"easy roads tip", press("EasyRoadsButton")},
          {"easy roads closed", press("EasyRoadsButton")},
          {"hard climbs tip", [&](Screen& s) { s.t.Frames(60), press("HardClimbsButton")(s); }},
          {"garage", [&](Screen& s) { press("LevelBackButton")(s), press("GarageButton")(s); }},
          {"a car to buy", press("CarNextButton")},
          {"buy it?", press("CarBuyButton")}}},
        {"GamePlay",
         {{"play", [](Screen& s) { s.t.Frames(120); }},
          {"paused", press("PauseButton")},
          {"results",
           [&](Screen& s) {
               press("ResumeButton")(s);
               s.t.scene().FindObjectOfType<GameOverScript>()->LevelComplete();
               s.t.Frames(60);
           }}}},
        {"RockSmash", {{"title", [](Screen&) {}}}},
    };
    for (Size size : kSizes)
        for (const auto& [scene, steps] : scenes) {
            Screen screen(size);
            screen.Open(scene);
            for (const Step& step : steps) {
                step.open(screen);
                EXPECT_EQ(screen.Misfits(), std::vector<std::string>{})
                    << scene << ", " << step.what << ", at " << Named(size);
            }
        }
}

}  // namespace
