#pragma once
// Brings a dialog or a panel in when it is shown and takes a dialog out when it is hidden.
// A dialog's body pops up from a little smaller while its dim fades in; a full-screen panel
// comes out of a dark curtain. The object itself is shown and hidden at once by whoever owns
// it, so its buttons work from the first frame they are seen and every flag reads as before;
// the way out is a copy of the dialog's look (pictures and texts only, no controls, names
// starting with "~") that shrinks and fades, then goes. Runs on unscaled time, so a paused
// game still animates its dialogs. A component on the dialog's or panel's root.
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/UIImage.h"

class PanelMotion : public qt::Component {
public:
    enum class Style { Pop, Curtain };

    Style style = Style::Pop;
    qt::Ref<qt::GameObject> body;  // Pop: what scales (the dialog's panel)
    qt::Ref<qt::UIImage> shade;  // Pop: the dim that fades in; Curtain: the curtain that fades out
    float inSeconds = 0.24f;
    float outSeconds = 0.16f;
    float popFrom = 0.82f;  // the body's scale on its first frame

    static constexpr const char* kCopyPrefix = "~";

    // How far the opening is: 0 just shown, 1 settled.
    float Progress() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(float progress);
    void LeaveCopy();

    float shadeAlpha_ = 1;
    double elapsed_ = 0;
};
