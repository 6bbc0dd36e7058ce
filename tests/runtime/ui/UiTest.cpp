// The UI: layout of anchored rectangles, canvas scaling, which control a press reaches
// through stacked panels and hidden or disabled controls, buttons, toggles and image fills.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/engine/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"
#include "tests/TestSupport.h"
#include "tests/runtime/render/PixelProbe.h"

using namespace qt;
using qt::test::PixelProbe;
using qt::test::Rgb;
using qt::test::SizedConfig;
using qt::test::TestEngine;

namespace {

// A 1280 x 720 window and a canvas of the same reference size: canvas units are pixels, with
// y up; window point (x, y) is canvas point (x, 720 - y).
struct UiTest : ::testing::Test {
    // root and canvas are plain pointers into the scene that t owns, so they hold only as long as
    // that scene does.
    TestEngine t;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    UiSystem& ui() { return t->ui(); }
    void SetUp() override {
        root = t.scene().CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    // A rectangle centred at a canvas point, with an image that takes presses.
    GameObject* Panel(std::string name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        // Without a parent the object hangs directly under the canvas object, which is what makes
        // its centre a canvas point.
        GameObject* o = t.scene().CreateObject(std::move(name), parent ? parent : root);
        auto* rect = o->AddComponent<RectTransform>();
        // Both anchors at the parent's lower left corner make the anchored position count from
        // there, so for a child of the canvas it equals the canvas point.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(centre);
        // The anchored position set above stays as stored when the anchors move, so centre now
        // counts from the parent's middle: {0, 0} puts the child right in the centre of its panel.
        if (parent) rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};  // children: relative to the parent's centre
        o->AddComponent<UIImage>();
        return o;
    }
    Button* AddButton(GameObject* o, std::vector<std::string>& clicks) {
        auto* b = o->AddComponent<Button>();
        // The handler keeps a reference to clicks, so the vector has to outlive any press on this
        // button. The name is copied, so the entry is the name at the time of this call.
        b->onClick = [&clicks, name = o->name] { clicks.push_back(name); };
        return b;
    }
    // Turns y up into y down: canvas point (740, 410) becomes window point (740, 310).
    static glm::vec2 Window(glm::vec2 canvasPoint) { return {canvasPoint.x, 720 - canvasPoint.y}; }
    // Press and release at the same point. The result is that of the press alone: true means the
    // UI took it, not that a handler ran, so tests check the clicks vector as well.
    bool Click(glm::vec2 canvasPoint) {
        bool taken = ui().PointerDown(t.scene(), Window(canvasPoint));
        ui().PointerUp(t.scene(), Window(canvasPoint));
        return taken;
    }
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotsAndParents) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;  // in the 1280 x 720 canvas
    };
    // A side is the span between the anchors plus sizeDelta: the stretched case is 1280 - 40 =
    // 1240 wide and 720 - 20 = 700 high, leaving margins of 20 and 10. In the corner case the
    // pivot lands at (1280 - 10, 720 - 10) = (1270, 710); it is the rectangle's own top right, so
    // the lower left is (1070, 630).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335, 100, 50}},
        {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -10}, {1070, 630, 200, 80}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1240, 700}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 90}, {0, 5}, {0, 5, 1280, 90}},
    };
    for (const Case& c : cases) {
        auto* rect = t.scene().CreateObject(c.name, root)->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->sizeDelta = c.sizeDelta;
        rect->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rect->WorldRect(), c.expected) << c.name;
    }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentAndScaleWithIt) {
    GameObject* dialog = Panel("dialog", {640, 360}, {400, 200});
    dialog->transform().SetLocalScale({0.5f, 0.5f, 1});  // e.g. halfway through a pop-in animation
    GameObject* group = t.scene().CreateObject("plain group", dialog);  // no rectangle: only groups
    // Its anchors refer to the dialog, since the group between them has no rectangle. The dialog's
    // top right is (200, 100) from its centre; the offset of -20 gives (180, 80), halved by the
    // scale to (90, 40). The centre is thus (730, 400), and a 20 x 20 rectangle starts at (720,
    // 390).
    auto* close = t.scene().CreateObject("close", group)->AddComponent<RectTransform>();
    close->anchorMin = close->anchorMax = {1, 1};
    close->sizeDelta = {40, 40};
    close->SetAnchoredPosition({-20, -20});
    EXPECT_EQ(dialog->GetComponent<RectTransform>()->WorldRect(), (Rect{540, 310, 200, 100}));
    EXPECT_EQ(close->WorldRect(), (Rect{720, 390, 20, 20}));

    close->SetWorldPosition({640, 360});  // moves the pivot there, whatever the parents' scale
    EXPECT_EQ(close->WorldPosition(), glm::vec2(640, 360));
    // The target is the dialog's centre, which lies (-200, -100) from the anchor corner in the
    // dialog's own units, before its scale.
    EXPECT_EQ(close->anchoredPosition(), glm::vec2(-200, -100));
    // The local position is the anchored position: a tween of local x slides the element.
    close->transform().SetLocalPosition({-150, -100, 0});
    // Local x went from -200 to -150. Those 50 units are 25 pixels at half scale, so 640 becomes
    // 665.
    EXPECT_EQ(close->WorldPosition(), glm::vec2(665, 360));
}

TEST(CanvasScaleTest, ReferenceResolutionScalesWithTheBackBuffer) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 follows the width (2560 / 1280 = 2) and match 1 the height (720 / 720 = 1). Halfway
    // is the geometric mean, the square root of 2 * 1 = 1.41421, and not the average 1.5.
    const Case cases[] = {
        {1280, 720, 0.5f, 1}, {640, 360, 0.5f, 0.5f}, {2560, 720, 0, 2}, {2560, 720, 1, 1}, {2560, 720, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        TestEngine t(SizedConfig(c.width, c.height));
        auto* canvas = t.scene().CreateObject("Canvas")->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
        // The canvas grows or shrinks in units so that it still covers the window: at scale
        // 1.41421 it is about 1810 units wide, which is 2560 pixels again.
        EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), float(c.width), 1e-2f);
    }
}

TEST_F(UiTest, PressesReachTheTopMostActiveControl) {
    std::vector<std::string> clicks;
    AddButton(Panel("play", {640, 360}, {200, 100}), clicks);
    // It has no button; its image alone is enough to take presses.
    GameObject* blocker = Panel("opaque panel", {640, 360}, {400, 300});  // drawn later: on top
    GameObject* closeOnPanel = Panel("close", {0, 0}, {50, 50}, blocker);
    AddButton(closeOnPanel, clicks);

    EXPECT_TRUE(Click({640, 360}));  // lands on the close button, child of the panel
    // The point is outside the close button, which reaches from 615 to 665 in x, but inside both
    // the panel and the play button below it.
    EXPECT_TRUE(Click({700, 400}));  // the panel swallows it: play stays untouched
    EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));

    blocker->SetActive(false);  // hidden: takes nothing, and neither do its children
    EXPECT_TRUE(Click({640, 360}));
    // Play ends at x = 740, and the hidden panel would have ended at 840.
    EXPECT_FALSE(Click({900, 360}));  // over nothing: the world gets it
    EXPECT_EQ(clicks, (std::vector<std::string>{"close", "play"}));
}

TEST_F(UiTest, DisabledControlsLabelsAndNonTargetsTakeNoClick) {
    std::vector<std::string> clicks;
    Button* under = AddButton(Panel("under", {640, 360}, {200, 100}), clicks);
    GameObject* overObject = Panel("over", {640, 360}, {100, 50});
    Button* over = AddButton(overObject, clicks);
    over->interactable = false;
    EXPECT_TRUE(Click({640, 360}));  // the grey button is still in the way
    EXPECT_TRUE(clicks.empty());
    // Press called directly, without a pointer, is refused as well and reports it.
    EXPECT_FALSE(over->Press());

    overObject->GetComponent<UIImage>()->raycastTarget = false;  // a picture that presses pass through
    // The same point now falls through the picture to the button below, so under gets the click
    // although over still lies on top.
    EXPECT_TRUE(Click({640, 360}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));

    auto* label = t.scene().CreateObject("label", overObject)->AddComponent<RectTransform>();
    label->gameObject().AddComponent<UIText>()->text = "PLAY";  // labels take no presses by default
    label->Stretch();
    under->SetEnabled(false);  // a disabled component is no control
    // The press is still taken because the image of under remains a target, but no handler runs
    // and the count stays at one.
    EXPECT_TRUE(Click({640, 360}));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameControlAndHigherCanvasesWin) {
    std::vector<std::string> clicks;
    AddButton(Panel("left", {300, 360}, {100, 100}), clicks);
    EXPECT_TRUE(ui().PointerDown(t.scene(), Window({300, 360})));
    // The release is over nothing and still counts as taken: a press that began on the UI belongs
    // to it until it ends.
    EXPECT_TRUE(ui().PointerUp(t.scene(), Window({900, 360})));  // dragged off: no click
    EXPECT_TRUE(clicks.empty());

    GameObject* overlay = t.scene().CreateObject("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    // A full-size image without a button swallows whatever press reaches it, even at half opacity,
    // so the sorting order alone decides whether left can be clicked.
    GameObject* dim = t.scene().CreateObject("dim", overlay);
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
    canvas->sortingOrder = 20;  // the first canvas now draws over the overlay
    EXPECT_TRUE(Click({300, 360}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"left"}));
    // Now below the overlay's 10: dim takes the press, which is why Click is still true while no
    // second click is recorded.
    canvas->sortingOrder = 0;
    EXPECT_TRUE(Click({300, 360}));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiTest, NamedObjectsAreFoundInWindowPoints) {
    Panel("Start", {740, 410}, {80, 40});
    // The centre comes back with y down: 720 - 410 = 310.
    EXPECT_EQ(ui().WindowCenterOf(t.scene(), "Start"), glm::vec2(740, 310));
    EXPECT_FALSE(ui().WindowCenterOf(t.scene(), "Missing"));
}

TEST_F(UiTest, TogglesNotifyOnlyWhenTheirValueChanges) {
    GameObject* on = Panel("SoundOn", {300, 360}, {80, 80});
    GameObject* off = Panel("SoundOff", {500, 360}, {80, 80});
    auto* soundOn = on->AddComponent<Toggle>();
    auto* soundOff = off->AddComponent<Toggle>();
    auto* check = Panel("check", {0, 0}, {40, 40}, on)->GetComponent<UIImage>();
    // The toggle shows this image while it is on and hides it while it is off.
    soundOn->graphic = check;
    std::vector<std::string> calls;
    // A radio pair: each handler acts only when its own toggle became on.
    auto pair = [&calls](const std::string& name, Toggle* self, Toggle* partner) {
        return [&calls, name, self, partner](bool value) {
            calls.push_back(name + (value ? ":1" : ":0"));
            // This return ends the chain: switching the partner off runs the partner's handler at
            // once, inside this one, and with value false it must not switch anything back.
            if (!value) return;
            partner->SetIsOn(false);
            partner->interactable = true;
            self->interactable = false;
        };
    };
    soundOn->onValueChanged = pair("on", soundOn, soundOff);
    soundOff->onValueChanged = pair("off", soundOff, soundOn);
    // Sets the starting state without calling the handler, so calls is still empty when the real
    // checks begin.
    soundOn->SetIsOnWithoutNotify(true);
    soundOn->interactable = false;
    t.Frames(1);
    EXPECT_TRUE(check->enabled());

    soundOn->SetIsOn(true);  // no change, no call
    Click({300, 360});  // not pressable while chosen
    EXPECT_TRUE(calls.empty());
    Click({500, 360});
    // The call is recorded before the partner is switched off, so off:1 comes first and the nested
    // on:0 second.
    EXPECT_EQ(calls, (std::vector<std::string>{"off:1", "on:0"}));
    EXPECT_FALSE(soundOn->isOn());
    // No frame has run since the click, so the graphic has to follow the value at once.
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(soundOn->interactable);
    EXPECT_FALSE(soundOff->interactable);
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    auto* ring = Panel("ring", {640, 360}, {100, 100})->GetComponent<UIImage>();
    // Values outside the range are clamped to the nearer end, and values inside it are kept as
    // given, so exact comparison works here.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.2f, 0}, {1, 1}, {0, 0}};
    for (auto [set, expected] : cases) {
        ring->SetFillAmount(set);
        EXPECT_EQ(ring->fillAmount(), expected) << set;
    }
    // A spinner that keeps subtracting lands on exactly 0, never below.
    ring->SetFillAmount(0.05f);
    // Each step takes off about 0.0133. Three steps leave about 0.01, the fourth would go to about
    // -0.0033 and is clamped to 0, and the fifth shows that it stays there.
    for (int i = 0; i < 5; ++i) ring->SetFillAmount(ring->fillAmount() - 0.8f / 60);
    EXPECT_EQ(ring->fillAmount(), 0.0f);
}

TEST(UiFillTest, FilledImagesShowTheirFractionFromTheirOrigin) {
    using Method = UIImage::FillMethod;
    struct Case {
        const char* name;
        Method method;
        // The meaning depends on the method: 0 is the left for Horizontal but the bottom for
        // Vertical and Radial360, where 1 is the right and 2 the top.
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 filled, empty;  // canvas points inside the 200 x 200 image at (540..740, 260..460)
    };
    // A quarter from the right fills x from 690 to 740, so 720 is red and 660 is not. A radial
    // quarter clockwise from the top is the upper right quadrant. In the last case 0.2 is 72
    // degrees up from the right, and the probe near the corner lies at 45 degrees, farther from
    // the centre than the sides are: the fill has to reach the corner, not just a circle.
    const Case cases[] = {
        {"horizontal from the left", Method::Horizontal, 0, true, 0.5f, {580, 360}, {700, 360}},
        {"horizontal from the right", Method::Horizontal, 1, true, 0.25f, {720, 300}, {660, 300}},
        {"vertical from the bottom", Method::Vertical, 0, true, 0.3f, {640, 280}, {640, 360}},
        {"radial from the top, clockwise", Method::Radial360, 2, true, 0.25f, {700, 420}, {580, 420}},
        {"radial from the top, counter-clockwise", Method::Radial360, 2, false, 0.25f, {580, 420}, {700, 420}},
        {"radial from the bottom, three quarters", Method::Radial360, 0, true, 0.75f, {580, 300}, {700, 300}},
        {"radial with a corner in the sweep", Method::Radial360, 1, false, 0.2f, {735, 455}, {560, 455}},
    };
    for (const Case& c : cases) {
        TestEngine t;
        GameObject* root = t.scene().CreateObject("Canvas");
        root->AddComponent<Canvas>();
        GameObject* o = t.scene().CreateObject("fill", root);
        auto* rect = o->AddComponent<RectTransform>();
        // The anchors, pivot and position keep their defaults, which centre the image on the
        // canvas at 540 to 740 and 260 to 460.
        rect->sizeDelta = {200, 200};
        auto* image = o->AddComponent<UIImage>();
        image->sprite = Sprite::SolidRect(t->graphics().textures(), Color::Bytes(255, 0, 0), 16, 16);
        image->type = UIImage::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        t.Frames(1);
        PixelProbe shot(*t.engine, t.dir / "fill.png");
        // Canvas points have y up and the picture's rows count down, hence the 720 - y.
        auto at = [&](glm::vec2 p) { return shot.At(int(p.x), int(720 - p.y)); };
        EXPECT_EQ(at(c.filled), (Rgb{255, 0, 0})) << c.name;
        EXPECT_EQ(at(c.empty), (Rgb{0, 0, 0})) << c.name;
    }
}

TEST_F(UiTest, UiDrawsOverTheWorldAndOverTheBars) {
    auto* cam = t.scene().CreateObject("camera")->AddComponent<Camera>();
    cam->aspect = 1.5f;  // 1080 x 720 view, bars of 100 pixels at the sides
    cam->backgroundColor = Color::Bytes(0, 0, 255);
    // In window pixels the badge covers 10 to 70 both ways, so it lies wholly in the left bar,
    // outside the camera's view.
    GameObject* corner = Panel("badge", {40, 680}, {60, 60});
    corner->GetComponent<UIImage>()->color = Color::Bytes(0, 255, 0);
    GameObject* middle = Panel("tint", {640, 360}, {100, 100});
    middle->GetComponent<UIImage>()->color = {1, 0, 0, 0.5f};
    t.Frames(1);
    PixelProbe shot(*t.engine, t.dir / "ui.png");
    EXPECT_EQ(shot.At(40, 40), (Rgb{0, 255, 0}));
    // The same bar away from the badge: black, not the camera's blue, so the green above comes
    // from the UI alone.
    EXPECT_EQ(shot.At(40, 400), (Rgb{0, 0, 0}));
    Rgb blend = shot.At(640, 360);  // half red over blue
    // Half of 255 is 127.5, so the tolerance covers rounding either way.
    EXPECT_NEAR(blend.r, 128, 2);
    EXPECT_NEAR(blend.b, 127, 2);
}

}  // namespace
