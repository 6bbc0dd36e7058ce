/*
 * Moves fill between two ring images on each fixed step while isLoadingStart is set. The outer
 * ring's fillClockwise flag also serves as the state that says which ring is growing.
 */
#include "frontend/LoadingScript.h"

#include "runtime/core/Time.h"

void LoadingScript::StartLoading() {
    loadingBg->SetActive(true);
    isLoadingStart = true;
}

void LoadingScript::StopLoading() {
    loadingBg->SetActive(false);
    isLoadingStart = false;
}

void LoadingScript::FixedUpdate() {
    if (!isLoadingStart) return;
    // A full sweep takes 1.25 seconds, whatever the step length.
    const float d = 0.8f * time().fixedDeltaTime;
    qt::UIImage& outer = *loading_OutterCircle_Image;
    qt::UIImage& inner = *loading_InnerCircle_Image;
    if (!outer.fillClockwise) {
        inner.SetFillAmount(inner.fillAmount() + d);
        outer.SetFillAmount(outer.fillAmount() - d);
    } else {
        outer.SetFillAmount(outer.fillAmount() + d);
        inner.SetFillAmount(inner.fillAmount() - d);
    }
    // The exact comparisons rely on the fill stopping at 0 and 1 instead of passing them.
    if (outer.fillAmount() == 0)
        outer.fillClockwise = true;
    else if (outer.fillAmount() == 1)
        outer.fillClockwise = false;
}
