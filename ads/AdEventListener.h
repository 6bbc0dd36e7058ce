#pragma once
// Hears what the ad SDK reports through the manager's hooks while enabled, and turns it into
// game state: the SDK's start, the consent dialog, GameConstants::isLoaded (true exactly while
// a rewarded video is ready) and the reward of a watched video (a revive or extra stones).
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Signal.h"
#include "runtime/platform/AdNetwork.h"

class StoneReward;
class ReviveReward;
class LevelFlow;

class AdEventListener : public qt::Component {
public:
    // Who pays a watched video: the stones and the revive.
    qt::Ref<StoneReward> stoneManager;
    qt::Ref<ReviveReward> propsManager;
    // The level whose offer a video answers; none outside a level. A video that goes away
    // unpaid ends the offer there, and a reward pays only what an open offer is pending for.
    qt::Ref<LevelFlow> levelFlow;

    void OnEnable() override;
    void OnDisable() override;

    void OnSdkInitializedEvent(const std::string& adUnitId);
    void OnConsentStatusChangedEvent(qt::ConsentStatus oldStatus, qt::ConsentStatus newStatus,
                                     bool canCollectPersonalInfo);
    void OnConsentDialogLoadedEvent();
    void OnConsentDialogFailedEvent(const std::string& err);
    void OnConsentDialogShownEvent();
    void OnAdLoadedEvent(const std::string& adUnitId, float height);
    void OnAdFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedVideoLoadedEvent(const std::string& adUnitId);
    void OnRewardedVideoFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoClosedEvent(const std::string& adUnitId);
    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label, float amount);
    void OnRewardedVideoShownEvent(const std::string& adUnitId);

    void AdFailed(const std::string& adUnitId, const std::string& action, const std::string& error);

private:
    template <class... Args, class Handler>
    void Subscribe(qt::Signal<Args...>& hook, Handler handler) {
        size_t token = hook.AddListener([this, handler](Args... args) { (this->*handler)(args...); });
        unsubscribe_.push_back([&hook, token] { hook.RemoveListener(token); });
    }

    // One per subscribed hook, in subscription order.
    std::vector<std::function<void()>> unsubscribe_;
};
