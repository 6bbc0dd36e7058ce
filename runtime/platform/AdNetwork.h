#pragma once
// What the game asks of an advertising SDK, and the notifications it gets back. The engine
// owns one network (Engine::ads(), set at start-up); the game's ad manager is its only caller.
// Main thread only; every notification fires on the main thread, frames after the request.
// Overlay points are window points.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "runtime/core/Signal.h"

namespace qt {

// Where the player stands on personalised ads. Unknown is the SDK's first value.
enum class ConsentStatus : int { Unknown = 0, Denied = 1, Consented = 2 };
const char* ConsentStatusName(ConsentStatus status);

// Banner positions by the SDK's codes.
enum class BannerPosition : int { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

struct AdSdkConfig {
    std::string adUnitId;  // the unit the SDK starts with
    std::vector<std::string> mediatedNetworks;
    bool allowLegitimateInterest = false;
    int logLevel = 20;  // 20: debug
};

struct InterstitialRequest {
    std::string keywords;
    std::string userDataKeywords;
};

struct RewardedRequest {
    std::vector<std::string> mediationSettings;
    std::string keywords;
    std::string userDataKeywords;
    double latitude = 0;
    double longitude = 0;
    std::string customerId;
};

// One hook per notification the game listens to, in the order the listener subscribes.
struct AdNetworkEvents {
    Signal<std::string> sdkInitialized;  // ad unit
    Signal<ConsentStatus, ConsentStatus, bool> consentStatusChanged;  // old, new, personal info ok
    Signal<> consentDialogLoaded;
    Signal<std::string> consentDialogFailed;  // error
    Signal<> consentDialogShown;
    Signal<std::string, float> bannerLoaded;  // ad unit, height in game units
    Signal<std::string, std::string> bannerFailed;  // ad unit, error
    Signal<std::string> interstitialLoaded;  // ad unit
    Signal<std::string, std::string> interstitialFailed;  // ad unit, error
    Signal<std::string> interstitialDismissed;  // ad unit
    Signal<std::string> rewardedLoaded;  // ad unit
    Signal<std::string, std::string> rewardedFailed;  // ad unit, error
    Signal<std::string, std::string> rewardedFailedToPlay;  // ad unit, error
    Signal<std::string> rewardedClosed;  // ad unit
    Signal<std::string, std::string, float> rewardEarned;  // ad unit, reward label, amount
    Signal<std::string> rewardedShown;  // ad unit
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the SDK; sdkInitialized follows once it is up.
    virtual void Initialize(const AdSdkConfig& config) = 0;
    virtual void RegisterBanners(const std::vector<std::string>& units) = 0;
    virtual void RegisterInterstitials(const std::vector<std::string>& units) = 0;
    virtual void RegisterRewardedVideos(const std::vector<std::string>& units) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit, bool visible) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    virtual void RequestInterstitial(const std::string& unit, const InterstitialRequest& request) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void RequestRewardedVideo(const std::string& unit, const RewardedRequest& request) = 0;
    virtual void ShowRewardedVideo(const std::string& unit, const std::string& customData) = 0;
    virtual bool HasRewardedVideo(const std::string& unit) const = 0;

    virtual bool CanCollectPersonalInfo() const = 0;
    virtual ConsentStatus CurrentConsentStatus() const = 0;
    virtual bool ShouldShowConsentDialog() const = 0;
    virtual std::optional<bool> IsGdprApplicable() const = 0;
    virtual void LoadConsentDialog() = 0;
    virtual void ShowConsentDialog() = 0;

    // The SDK's own screens (full-screen ads, the consent dialog, the banner) come before the
    // game's input: true when the press is theirs, and then its release is theirs too.
    virtual bool PointerDown(glm::vec2 windowPoint) = 0;
    // True while a full-screen ad or the consent dialog is up (the game gets no presses).
    virtual bool CoversScreen() const = 0;
    virtual void PointerUp(glm::vec2 windowPoint) = 0;
    // The centre of an on-screen SDK button by name ("AdClose", "AdConsentYes"...), so that
    // scripts and bots press it through the real pointer path.
    virtual std::optional<glm::vec2> WindowCenterOf(std::string_view name) const = 0;
    // The game's own card covers the whole screen (the phone held upright): the banner and the
    // consent question wait behind it, hidden and taking no press, and come back when it goes.
    // The consent question still counts as asked (CoversScreen).
    virtual void HoldBehindGameCard(bool held) = 0;

    AdNetworkEvents& events() { return events_; }

private:
    AdNetworkEvents events_;
};

}  // namespace qt
