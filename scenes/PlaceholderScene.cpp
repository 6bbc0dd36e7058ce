/*
 * Makes a scene of one object, whose component logs a single line when it starts.
 */
#include "scenes/PlaceholderScene.h"

#include "runtime/Engine.h"

namespace {
class PlaceholderTicker : public qt::Component {
public:
    void Start() override { log().Info("placeholder scene started"); }
};
}  // namespace

void BuildPlaceholderScene(qt::Scene& scene) { scene.CreateObject("Placeholder")->AddComponent<PlaceholderTicker>(); }
