#pragma once
// The scene object that hears the ad SDK. Every scene that may be on screen when the SDK
// reports needs one; the gameplay scene's carries both references, since rewards come there.
class AdEventListener;
class LevelFlow;
class PropsManagerScript;
class StoneManager;

namespace qt {
class Scene;
}

// An "AdEventListener" object; the references may be null outside gameplay.
AdEventListener* AddAdListener(qt::Scene& scene, StoneManager* stoneManager, PropsManagerScript* propsManager,
                               LevelFlow* levelFlow = nullptr);
