#pragma once
// The one class through which the game asks for ads. Its operations are class-wide; the
// component sits on an "AdsManager" object that survives scene loads and starts the SDK on
// its first frame. Attach(engine) (RegisterGameScenes calls it) names the running engine,
// whose ad network and store every operation uses; before Attach every operation does nothing.
// The ad unit identifiers and the network's name come from assets/config/ads.json.
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Signal.h"
#include "runtime/platform/AdNetwork.h"

namespace qt {
class Engine;
}

class AdsManager : public qt::Component {
public:
    static qt::Ref<AdsManager> Instance;
    static std::string bannerAd_Id;
    static std::string interstitial_MM;
    static std::string interstitial_GO;
    static std::string RewardedVideo_ID;
    static bool _canCollectPersonalInfo;
    static qt::ConsentStatus _currentConsentStatus;
    static bool _shouldShowConsentDialog;
    static std::optional<bool> _isGdprApplicable;

    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;

    // What the SDK reports, one hook per notification; the SDK fires them on the main thread.
    static qt::Signal<std::string> OnSdkInitializedEvent;
    static qt::Signal<qt::ConsentStatus, qt::ConsentStatus, bool> OnConsentStatusChangedEvent;
    static qt::Signal<> OnConsentDialogLoadedEvent;
    static qt::Signal<std::string> OnConsentDialogFailedEvent;
    static qt::Signal<> OnConsentDialogShownEvent;
    static qt::Signal<std::string, float> OnAdLoadedEvent;
    static qt::Signal<std::string, std::string> OnAdFailedEvent;
    static qt::Signal<std::string> OnInterstitialLoadedEvent;
    static qt::Signal<std::string, std::string> OnInterstitialFailedEvent;
    static qt::Signal<std::string> OnInterstitialDismissedEvent;
    static qt::Signal<std::string> OnRewardedVideoLoadedEvent;
    static qt::Signal<std::string, std::string> OnRewardedVideoFailedEvent;
    static qt::Signal<std::string, std::string> OnRewardedVideoFailedToPlayEvent;
    static qt::Signal<std::string> OnRewardedVideoClosedEvent;
    static qt::Signal<std::string, std::string, float> OnRewardedVideoReceivedRewardEvent;
    static qt::Signal<std::string> OnRewardedVideoShownEvent;

    AdsManager();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Names the running engine and forwards its ad network's notifications to the hooks.
    // The class starts afresh: the next use reads the settings and makes the manager.
    static void Attach(qt::Engine& engine);
    // Forgets the engine (before it goes away, if the process goes on without it).
    static void Detach();
    // The class-wide initialisation: runs on first use after Attach; makes the manager object
    // in the current scene when there is none. False before Attach.
    static bool EnsureInstance();

    static void CreateBanner();
    static void ShowBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void Load_Interstitial(const std::string& adUnit);
    static void Show_Interstitial(const std::string& adUnit);
    static void Load_RewardedVideo();
    static void Show_RewardedVideo();
    static bool IsLoaded_RewardedVideo();
    static void SdkInitialized();
    static void LoadGDPR_Dialog();
    static void ShowGDPR_Dialog();

    // The network's own name, lower case, as the rewarded request's keywords carry it.
    static const std::string& NetworkName();

private:
    static qt::AdNetwork* Sdk();
    static bool AdsRemoved();
    static void ReadSettings();
    static void ConnectHooks(qt::AdNetwork& network);

    static qt::Engine* engine_;
    static bool classReady_;
    static bool bannerHidden_;  // the visibility last asked for, applied to a banner made later
    static std::string networkName_;
};
