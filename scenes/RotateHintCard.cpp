#include "scenes/RotateHintCard.h"

#include "runtime/ui/Canvas.h"
#include "scenes/UiKit.h"
#include "tools/RotateHint.h"

using ui::At;
using ui::Fill;

namespace {

// Over everything the scenes draw, the loading overlays included.
constexpr int kCardOrder = 1000;

}  // namespace

RotateHint* BuildRotateHint(qt::Scene& scene) {
    qt::GameObject* canvas = ui::MakeCanvas(scene, "RotateCanvas", kCardOrder);
    // Laid out for an upright screen: only there is it shown.
    canvas->GetComponent<qt::Canvas>()->referenceResolution = {720, 1280};
    qt::UIImage* backdrop = ui::Solid(canvas, "RotateHint", Fill(), ui::palette::ink);
    backdrop->raycastTarget = true;  // nothing under the card takes a press
    qt::GameObject* card = &backdrop->gameObject();
    qt::UIImage* panel = ui::Image(card, "RotatePanel", At({0.5f, 0.5f}, {0, 0}, {560, 640}), "ui/panel.svg");
    qt::GameObject* body = &panel->gameObject();
    ui::TitleRibbon(body, "TURN YOUR PHONE", 520, -6, 36);
    ui::Image(body, "RotateIcon", At({0.5f, 0.5f}, {0, 50}, {220, 220}), "ui/icon_rotate.svg", ui::palette::panelText);
    // Its own lines: a rewrapped sentence left a word alone.
    ui::Label(body, "RotateText", At({0.5f, 0.5f}, {0, -170}, {470, 150}),
              "The climb plays sideways.\nTurn your phone to go on.", 30, ui::palette::panelText)
        ->wrap = false;
    card->SetActive(false);
    auto* hint = canvas->AddComponent<RotateHint>();
    hint->card = card;
    return hint;
}
