/*
 * Creates the object with its listener component and passes on the three pointers unchecked, so a
 * null one goes through as it is.
 */
#include "scenes/AdRig.h"

#include "ads/AdEventListener.h"
#include "gameplay/PropsManagerScript.h"
#include "gameplay/StoneManager.h"
#include "runtime/core/Scene.h"
#include "state/LevelFlow.h"

AdEventListener* AddAdListener(qt::Scene& scene, StoneManager* stoneManager, PropsManagerScript* propsManager,
                               LevelFlow* levelFlow) {
    auto* listener = scene.CreateObject("AdEventListener")->AddComponent<AdEventListener>();
    listener->stoneManager = stoneManager;
    listener->propsManager = propsManager;
    listener->levelFlow = levelFlow;
    return listener;
}
