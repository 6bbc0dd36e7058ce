#pragma once
// The two-ring loading spinner: one ring fills while the other empties, and the outer
// ring's direction flips at each end, so the rings chase each other.
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/UIImage.h"

class LoadingScript : public qt::Component {
public:
    qt::Ref<qt::GameObject> loadingBg;
    qt::Ref<qt::UIImage> loading_OutterCircle_Image;
    qt::Ref<qt::UIImage> loading_InnerCircle_Image;
    bool isLoadingStart = false;

    void StartLoading();
    void StopLoading();
    void FixedUpdate() override;
};
