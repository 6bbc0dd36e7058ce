/*
 * Turns a Place into a RectTransform and stacks the widgets on it: Node makes the placed object,
 * Image and Label add a graphic, and buttons, plates, ribbons and dialogs are put together from
 * those. New objects go under the parent passed in, and the returned component is there for
 * callers to adjust afterwards. Pictures let presses through unless a builder turns raycastTarget
 * on. The motion helpers at the end only attach components or clips, which do their work once the
 * scene runs.
 */
#include "scenes/UiKit.h"

#include <algorithm>

#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/engine/Engine.h"
#include "runtime/render/Graphics.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/ScreenWarmer.h"
#include "tools/BannerClearance.h"
#include "tools/PanelMotion.h"

namespace ui {

namespace {
// SVGs are rasterised larger than the reference canvas so they stay crisp on big screens.
constexpr float kUiSvgScale = 1.5f;

qt::RectTransform* AddRect(qt::GameObject* o, const Place& place) {
    auto* rect = o->AddComponent<qt::RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return rect;
}
}  // namespace

// Both anchors share one point, so the rectangle doesn't stretch and its size is exactly the one
// given.
Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    return {anchor, anchor, pivot, size, position};
}

// The anchors span the parent, so size is a difference from the parent's own: a margin of 8 gives
// -16, and a parent 200 wide leaves 184.
Place Fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * margin, -2 * margin}, {0, 0}}; }

// Paths are relative to the sprites folder: "ui/panel.svg" is loaded as "sprites/ui/panel.svg".
qt::SpritePtr LoadSprite(qt::Scene& scene, const std::string& path) {
    return scene.engine().graphics().LoadSprite("sprites/" + path, 100, kUiSvgScale);
}

qt::GameObject* MakeCanvas(qt::Scene& scene, const std::string& name, int sortingOrder) {
    qt::GameObject* o = scene.CreateObject(name);
    o->AddComponent<qt::Canvas>()->sortingOrder = sortingOrder;
    return o;
}

qt::GameObject* Node(qt::GameObject* parent, const std::string& name, const Place& place) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    AddRect(o, place);
    return o;
}

qt::GameObject* SafePanel(qt::GameObject* canvas, const std::string& name) {
    qt::GameObject* o = Node(canvas, name, Fill());
    o->GetComponent<qt::RectTransform>()->area = qt::RectTransform::Area::SafeArea;
    return o;
}

// An empty sprite name loads nothing and leaves an image with only its colour, which Solid and the
// curtain rely on.
qt::UIImage* Image(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                   qt::Color color) {
    qt::GameObject* o = Node(parent, name, place);
    auto* image = o->AddComponent<qt::UIImage>();
    if (!sprite.empty()) image->sprite = LoadSprite(parent->scene(), sprite);
    image->color = color;
    // Off by default, so decoration laid over a button doesn't swallow its presses; MakeButton and
    // Dialog turn it back on.
    image->raycastTarget = false;
    return image;
}

qt::UIText* StatPlate(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& icon,
                      qt::Color iconColor, qt::Color textColor) {
    qt::GameObject* plate = &Image(parent, name, place, "ui/button_grey.svg")->gameObject();
    Image(plate, name + "Icon", At({0, 0.5f}, {46, 4}, {58, 58}), icon, iconColor);
    // The icon covers x 17 to 75 and the text starts at 80, ending 16 short of the right edge. A
    // plate 240 wide gives a text 144 wide, from 80 to 224. The plate must be wider than 96 to
    // leave the value room.
    const float width = place.size.x - 96;
    qt::UIText* value =
        Label(plate, name + "Text", At({0, 0.5f}, {80 + width / 2, 4}, {width, 60}), "0", 34, textColor);
    value->wrap = false;
    value->outline = true;
    return value;
}

qt::UIImage* Backdrop(qt::GameObject* parent, const std::string& name, const std::string& sprite, qt::Color color) {
    // The reference canvas blends width and height, so the widest (21:9) and the tallest (4:3)
    // windows need about 1466 x 628 and 1108 x 831 units. Laid out on the whole screen, so a
    // panel that keeps to the safe area still has its art to the edges.
    qt::UIImage* image = Image(parent, name, At({0.5f, 0.5f}, {0, 0}, {1480, 833}), sprite, color);
    // Set after Image has placed the rectangle, so the picture is centred on the whole screen even
    // when its parent is a SafePanel.
    image->GetComponent<qt::RectTransform>()->area = qt::RectTransform::Area::Screen;
    return image;
}

qt::UIImage* Solid(qt::GameObject* parent, const std::string& name, const Place& place, qt::Color color) {
    return Image(parent, name, place, "", color);
}

qt::UIText* Label(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                  int size, qt::Color color, qt::UIText::Alignment alignment) {
    qt::GameObject* o = Node(parent, name, place);
    auto* label = o->AddComponent<qt::UIText>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->bold = true;
    label->wrap = true;
    label->bestFit = true;  // never spills off its plate, whatever the number
    // A dark shadow lifts light letters off a picture; under dark letters on a light panel it
    // only smudges them.
    label->shadow = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.5f;
    label->shadowColor = {0, 0, 0, 0.35f};
    label->shadowOffset = {2, -2};
    return label;
}

void Outline(qt::UIText* label, float width) {
    label->outline = true;
    label->outlineColor = {0.1f, 0.08f, 0.12f, 0.85f};
    label->outlineWidth = width;
}

qt::Button* MakeButton(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                       const std::string& label, std::function<void()> onClick, int labelSize) {
    qt::UIImage* image = Image(parent, name, place, sprite);
    // Image switched this off; the button needs it to receive presses.
    image->raycastTarget = true;
    auto* button = image->gameObject().AddComponent<qt::Button>();
    button->onClick = std::move(onClick);
    // An empty label makes no child at all, which leaves the face free for IconButton's picture.
    if (!label.empty()) {
        qt::UIText* text = Label(&image->gameObject(), "Label", Fill(8), label, labelSize);
        text->outline = true;
        text->outlineColor = {0, 0, 0, 0.45f};
        text->outlineWidth = 2;
    }
    return button;
}

qt::Button* IconButton(qt::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& background, const std::string& icon, std::function<void()> onClick) {
    qt::Button* button = MakeButton(parent, name, place, background, "", std::move(onClick));
    // The margin comes from the width but is used on all four sides: a button 100 by 100 gets 22
    // and an icon 56 across. On a wide button the height must be more than 0.44 of the width, or
    // the icon has no height left.
    Image(&button->gameObject(), "Icon", Fill(place.size.x * 0.22f), icon);
    return button;
}

qt::UIText* TitleRibbon(qt::GameObject* parent, const std::string& title, float width, float y, int size) {
    // The picture is 700 by 140; its band holds words between x 120 and 580 and is 86 high.
    Image(parent, "TitleBanner", At({0.5f, 1}, {0, y}, {width, width * 0.2f}), "ui/title_banner.svg");
    // Sizes follow the picture's proportions: a ribbon 520 wide is 104 high, and its title gets
    // about 342 by 62. With wrapping off and Label's bestFit on, a long title shrinks instead of
    // breaking into two lines.
    qt::UIText* text =
        Label(parent, "Title", At({0.5f, 1}, {0, y + 4}, {width * 460 / 700, width * 0.12f}), title, size);
    text->wrap = false;
    text->outline = true;
    text->outlineColor = {0.35f, 0.1f, 0.05f, 0.85f};
    text->outlineWidth = size >= 50 ? 3 : 2;
    return text;
}

qt::GameObject* Dialog(qt::GameObject* canvas, const std::string& name, const std::string& title, glm::vec2 size) {
    qt::UIImage* backdrop = Solid(canvas, name, Fill(), palette::dim);
    backdrop->GetComponent<qt::RectTransform>()->area = qt::RectTransform::Area::Screen;  // dims the whole screen
    backdrop->raycastTarget = true;  // a modal dialog takes every press beneath it
    qt::GameObject* dialog = &backdrop->gameObject();
    qt::UIImage* panel = Image(dialog, "Panel", At({0.5f, 0.5f}, {0, 0}, size), "ui/panel.svg");
    panel->raycastTarget = true;
    // A wide panel keeps a ribbon of the usual size: scaled with it, the ribbon would stand
    // far above the panel's top.
    if (!title.empty()) TitleRibbon(&panel->gameObject(), title, std::min(size.x * 0.8f, 640.0f), -6);
    // The motion sits on the root, so showing or hiding a dialog means working on the root and not
    // on the panel.
    auto* motion = dialog->AddComponent<PanelMotion>();
    motion->body = &panel->gameObject();
    motion->shade = backdrop;
    dialog->SetActive(false);
    return dialog;
}

// Finds the panel by the name Dialog gave it, so renaming that child breaks this lookup. Pass only
// a root that Dialog returned.
qt::GameObject* DialogPanel(qt::GameObject* dialog) { return &dialog->transform().Find("Panel")->gameObject(); }

void CurtainIn(qt::GameObject* panel, float seconds) {
    auto* motion = panel->AddComponent<PanelMotion>();
    motion->style = PanelMotion::Style::Curtain;
    // A backdrop without a sprite is a plain ink sheet over the whole screen, and it doesn't catch
    // presses.
    motion->shade = Backdrop(panel, "Curtain", "", palette::ink);
    motion->inSeconds = seconds;
}

// The key times are shares of seconds. With 2 seconds the target grows from 0.6 to 1.15 at 0.3,
// rests at full size from 0.6 to 1.7 and shrinks to nothing at 2.
qt::Animation* MessagePop(qt::GameObject* target, const char* name, float seconds) {
    auto* animation = target->AddComponent<qt::Animation>();
    qt::AnimationClip clip(name);
    clip.Scale("", {{0, glm::vec3(0.6f)},
                    {seconds * 0.15f, glm::vec3(1.15f)},
                    {seconds * 0.3f, glm::vec3(1)},
                    {seconds * 0.85f, glm::vec3(1)},
                    {seconds, glm::vec3(0)}});
    // The cheer goes once it has been read, instead of staying over the play until the end.
    qt::Ref<qt::GameObject> shown(target);
    // The event runs long after this function has returned, so it holds a Ref and tests it before
    // use. It leaves the target inactive: whoever shows the message again must activate it first.
    clip.Event(seconds, [shown] {
        if (shown) shown->SetActive(false);
    });
    animation->AddClip(std::move(clip));
    animation->playAutomatically = false;
    return animation;
}

void ClearOfBanner(qt::Component* placed) { placed->gameObject().AddComponent<BannerClearance>(); }

// Only sets up the warmer; the pictures are made in later frames. What `next` captures must
// therefore still be valid then.
void WarmScreens(qt::Scene& scene, std::function<void(qt::Scene&)> next, float budgetMs, int delayFrames) {
    auto* warmer = scene.CreateObject("ScreenWarmer")->AddComponent<qt::ScreenWarmer>();
    warmer->next = std::move(next);
    warmer->budgetMs = budgetMs;
    warmer->delayFrames = delayFrames;
}

}  // namespace ui
