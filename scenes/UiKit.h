#pragma once
// Small helpers that build the game's UI from one look: canvases, panels, labels, buttons
// and dialogs on a 1280 x 720 reference canvas (y up). Used by every scene builder.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "runtime/anim/Animation.h"
#include "runtime/core/Color.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"

namespace ui {

// The palette every screen shares.
namespace palette {
inline constexpr qt::Color ink = {0.13f, 0.11f, 0.16f, 1};
inline constexpr qt::Color cream = {1.0f, 0.97f, 0.88f, 1};
inline constexpr qt::Color gold = {1.0f, 0.82f, 0.2f, 1};
inline constexpr qt::Color dim = {0.05f, 0.04f, 0.08f, 0.6f};
inline constexpr qt::Color panelText = {0.28f, 0.18f, 0.1f, 1};
}  // namespace palette

// Where a rectangle sits: anchors, pivot, size and offset, as a RectTransform takes them.
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 size{100, 100};
    glm::vec2 position{0, 0};
};
// Anchored at one point of the parent (0..1 each way), offset by position.
Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
// Fills the parent, inset by margin on every side.
Place Fill(float margin = 0);

qt::SpritePtr LoadSprite(qt::Scene& scene, const std::string& path);

qt::GameObject* MakeCanvas(qt::Scene& scene, const std::string& name, int sortingOrder);
qt::GameObject* Node(qt::GameObject* parent, const std::string& name, const Place& place);
// A full-screen panel whose controls keep inside the screen's safe area (notches, rounded
// corners); its backdrops and dialog shades still cover the whole screen.
qt::GameObject* SafePanel(qt::GameObject* canvas, const std::string& name);
qt::UIImage* Image(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                   qt::Color color = qt::Color::White());
// A full-screen picture that keeps its 16:9 shape and covers any window from 4:3 to 20:9,
// cropping the edges instead of stretching.
qt::UIImage* Backdrop(qt::GameObject* parent, const std::string& name, const std::string& sprite,
                      qt::Color color = qt::Color::White());
qt::UIImage* Solid(qt::GameObject* parent, const std::string& name, const Place& place, qt::Color color);
qt::UIText* Label(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                  int size, qt::Color color = palette::cream,
                  qt::UIText::Alignment alignment = qt::UIText::Alignment::MiddleCenter);
// A dark rim round a label's letters, so it reads over any picture; width in canvas units.
void Outline(qt::UIText* label, float width = 2);
// A grey plate with an icon at its left and a value beside it (cash, stars); returns the value,
// which never wraps.
qt::UIText* StatPlate(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& icon,
                      qt::Color iconColor, qt::Color textColor = palette::gold);
// A sprite button with an optional centred label or icon.
qt::Button* MakeButton(qt::GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                       const std::string& label, std::function<void()> onClick, int labelSize = 34);
qt::Button* IconButton(qt::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& background, const std::string& icon, std::function<void()> onClick);
// The red title ribbon, `width` across and centred `y` below the parent's top edge, with the
// title on one line on its flat band, drawn smaller when the words are longer than the band.
qt::UIText* TitleRibbon(qt::GameObject* parent, const std::string& title, float width, float y, int size = 38);
// A modal dialog: a dimmed backdrop that takes every press, and a centred panel with a title,
// which pops in when shown and out when hidden. Returns the dialog root (inactive); the panel
// is its child named "Panel".
qt::GameObject* Dialog(qt::GameObject* canvas, const std::string& name, const std::string& title,
                       glm::vec2 size = {720, 480});
qt::GameObject* DialogPanel(qt::GameObject* dialog);
// A message that pops in, stays to be read and goes (hides its object) after seconds; played
// by whoever shows it.
qt::Animation* MessagePop(qt::GameObject* target, const char* name, float seconds);
// Lets a full-screen panel come out of a dark curtain each time it is shown. Call it once the
// panel's contents are built: the curtain is its last child, drawn over them.
void CurtainIn(qt::GameObject* panel, float seconds = 0.28f);
// Keeps an object placed at the top-left corner out from under the banner strip.
void ClearOfBanner(qt::Component* placed);
// Has the pictures of every screen this scene can open (or the scene `next` builds) made
// over its first frames (from the one after delayFrames), budgetMs of each, so that no first
// opening freezes.
void WarmScreens(qt::Scene& scene, std::function<void(qt::Scene&)> next = {}, float budgetMs = 4, int delayFrames = 2);

}  // namespace ui
