#pragma once
// The runtime demo's driver: drops a stone every so often onto the demo path, a burst of
// them on request, clears old ones, and turns a radial fill with the drop timer.
#include "runtime/core/Component.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/UIImage.h"
#include "runtime/ui/UIText.h"

class DemoSpawner : public qt::Component {
public:
    qt::ObjectTemplate stone;
    qt::Ref<qt::UIImage> timerFill;
    qt::Ref<qt::UIText> counter;
    float interval = 0.6f;
    int keep = 40;  // the oldest stones go once there are more

    void Update() override;
    void Burst();

private:
    void Drop(float x);
    float sinceDrop_ = 0;
    int dropped_ = 0;
    std::vector<qt::Ref<qt::GameObject>> stones_;
};
