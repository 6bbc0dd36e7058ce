/*
 * Turns elapsed unscaled time into a progress from 0 to 1, which Apply writes as body scale and
 * shade alpha. Awake has to save the shade's alpha before OnEnable first applies progress 0, since
 * every later alpha is a share of it. Closing a Pop runs apart from this: OnDisable settles the
 * object, and a tween on a copy does the rest, so the hidden original needs no more updates.
 */
#include "tools/PanelMotion.h"

#include <algorithm>
#include <vector>

#include "runtime/anim/Ease.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIText.h"

namespace {

// Keeps the alpha each copied graphic started with, so a fade step is worked out from that and not
// from the step before.
struct Fading {
    qt::UIGraphic* graphic;
    float alpha;
};

void CopyRect(const qt::RectTransform& from, qt::GameObject& to) {
    auto* rect = to.AddComponent<qt::RectTransform>();
    rect->anchorMin = from.anchorMin;
    rect->anchorMax = from.anchorMax;
    rect->pivot = from.pivot;
    rect->sizeDelta = from.sizeDelta;
    rect->area = from.area;
    to.transform().SetLocalPosition(from.transform().LocalPosition());
    to.transform().SetLocalScale(from.transform().LocalScale());
}

qt::UIGraphic* CopyImage(const qt::UIImage& from, qt::GameObject& to) {
    auto* image = to.AddComponent<qt::UIImage>();
    image->sprite = from.sprite;
    image->type = from.type;
    image->fillMethod = from.fillMethod;
    image->fillOrigin = from.fillOrigin;
    image->fillClockwise = from.fillClockwise;
    image->SetFillAmount(from.fillAmount());
    image->color = from.color;
    // A picture on its way out must not catch presses meant for what lies under it.
    image->raycastTarget = false;
    return image;
}

qt::UIGraphic* CopyText(const qt::UIText& from, qt::GameObject& to) {
    auto* text = to.AddComponent<qt::UIText>();
    text->text = from.text;
    text->fontSize = from.fontSize;
    text->font = from.font;
    text->bold = from.bold;
    text->alignment = from.alignment;
    text->wrap = from.wrap;
    text->bestFit = from.bestFit;
    text->minFontSize = from.minFontSize;
    text->outline = from.outline;
    text->outlineColor = from.outlineColor;
    text->outlineWidth = from.outlineWidth;
    text->shadow = from.shadow;
    text->shadowColor = from.shadowColor;
    text->shadowOffset = from.shadowOffset;
    text->color = from.color;
    return text;
}

// The look of a tree as it is shown now: its shown children, pictures and texts.
qt::GameObject* CopyLook(const qt::GameObject& from, qt::GameObject* parent, const qt::GameObject* body,
                         qt::GameObject*& bodyCopy, std::vector<Fading>& fading) {
    qt::GameObject* to = from.scene().CreateObject(PanelMotion::kCopyPrefix + from.name, parent);
    // The same reference goes down the whole recursion, so a match at any depth reaches LeaveCopy;
    // without one it stays null.
    if (&from == body) bodyCopy = to;
    if (auto* rect = from.GetComponent<qt::RectTransform>()) CopyRect(*rect, *to);
    for (const qt::UIImage* image : from.GetComponents<qt::UIImage>())
        if (image->enabled()) fading.push_back({CopyImage(*image, *to), image->color.a});
    for (const qt::UIText* text : from.GetComponents<qt::UIText>())
        if (text->enabled()) fading.push_back({CopyText(*text, *to), text->color.a});
    // Asks activeSelf, because the root is already hidden here and nothing below it counts as
    // active in the hierarchy.
    for (const qt::Transform* child : from.transform().Children())
        if (child->gameObject().activeSelf()) CopyLook(child->gameObject(), to, body, bodyCopy, fading);
    return to;
}

}  // namespace

// A whole number of frames lands on the end, whatever float sums make of it.
float PanelMotion::Progress() const {
    // With inSeconds at 0.24, 0.06 elapsed gives 0.25; a zero inSeconds never reaches the
    // division.
    return inSeconds > 0 && elapsed_ < inSeconds - 1e-6 ? float(elapsed_ / inSeconds) : 1.0f;
}

void PanelMotion::Awake() {
    if (shade) shadeAlpha_ = shade->color.a;
}

void PanelMotion::OnEnable() {
    elapsed_ = 0;
    // The end of the last opening switched the curtain off, so it has to come back on before each
    // new one.
    if (style == Style::Curtain && shade) shade->gameObject().SetActive(true);
    Apply(0);
}

void PanelMotion::Update() {
    if (Progress() >= 1) return;  // settled (the last frame applied the end)
    elapsed_ += time().unscaledDeltaTime;
    Apply(Progress());
}

void PanelMotion::Apply(float progress) {
    if (style == Style::Curtain) {
        if (!shade) return;
        shade->color.a = shadeAlpha_ * (1 - qt::EaseValue(qt::Ease::OutQuad, progress));
        if (progress >= 1) shade->gameObject().SetActive(false);
        return;
    }
    // OutBack runs a little past 1 before it settles, so the body is briefly larger than full
    // size.
    if (body)
        body->transform().SetLocalScale(glm::vec3(glm::mix(popFrom, 1.0f, qt::EaseValue(qt::Ease::OutBack, progress))));
    if (shade) shade->color.a = shadeAlpha_ * qt::EaseValue(qt::Ease::OutQuad, progress);
}

// Hidden by its owner (not taken down with its parent or its scene): leave a copy that goes.
void PanelMotion::OnDisable() {
    const qt::Transform* parent = transform().Parent();
    // If activeSelf is still true, the object's own switch was not the cause; under an inactive
    // parent a copy would not be seen.
    if (style != Style::Pop || gameObject().activeSelf() || !parent || !parent->gameObject().activeInHierarchy())
        return;
    // A dialog closed halfway through opening is settled first, so the copy takes the shade's full
    // alpha.
    Apply(1);
    LeaveCopy();
}

void PanelMotion::LeaveCopy() {
    std::vector<Fading> fading;
    qt::GameObject* bodyCopy = nullptr;
    qt::GameObject* copy = CopyLook(gameObject(), &transform().Parent()->gameObject(), body.Get(), bodyCopy, fading);
    // Shrinks half as far as the opening grows: a popFrom of 0.82 ends at 0.91.
    const float shrinkTo = glm::mix(1.0f, popFrom, 0.5f);
    // Captures by value, because the tween goes on calling this after LeaveCopy has returned.
    auto apply = [fading, bodyCopy, shrinkTo](float t) {
        for (const Fading& f : fading) {
            qt::Color c = f.graphic->GetTint();
            c.a = f.alpha * (1 - t);
            f.graphic->SetTint(c);
        }
        if (bodyCopy) bodyCopy->transform().SetLocalScale(glm::vec3(glm::mix(1.0f, shrinkTo, t)));
    };
    // Reads as null if the copy was destroyed before the tween ended.
    qt::Ref<qt::GameObject> gone(copy);
    qt::Tween* tween = qt::Tween::Value(*copy, 0, 1, outSeconds, qt::Ease::InQuad, apply, [gone] {
        if (gone) gone->scene().Destroy(gone.Get());
    });
    tween->unscaledTime = true;
}
