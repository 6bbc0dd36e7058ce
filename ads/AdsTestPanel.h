#pragma once
// The handlers of a debug screen's buttons: each forwards to one ad manager operation.
#include "runtime/core/Component.h"

class AdsTestPanel : public qt::Component {
public:
    void CreateBanner();
    void HideBanner();
    void ShowBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRV();
    void ShowRV();
};
