/*
 * Carries ad requests from the game to the engine's ad network, and the network's notifications
 * back to static hooks. Operations reach the network through Sdk(), which runs EnsureInstance, so
 * the first use after Attach reads the settings and makes the manager object if the scene has
 * none. That object's Start then initialises the SDK and registers the units copied by its
 * constructor. Banner creation and showing, and interstitials, also depend on the stored
 * ads-removed flag; rewarded videos do not.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"
#include "runtime/engine/Engine.h"
#include "state/PersistentKeys.h"

namespace {

// Used when the settings file cannot be read, so the game still asks for ads.
constexpr const char* kBuiltInBanner = "3b1c6f0e2a9d4c7e8f5a0b1c2d3e4f50";
constexpr const char* kBuiltInInterstitial = "7d2e9a4b6c1f3e8a0b5d7c9e2f4a6b81";
constexpr const char* kBuiltInRewarded = "c4e8a1d7b2f9e3c6a0d5b8e1f4a7c2d9";
constexpr const char* kBuiltInNetwork = "pebblenet";

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Accepts exactly 32 characters from 0-9 and a-f. An empty string fails on its length, and one
// capital letter, as in "3B...", is enough to refuse the unit.
bool IsAdUnit(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Refuses only an empty name and the capitals A to Z; digits, spaces and punctuation pass, so
// "net-2" fits and "Net2" does not.
bool IsNetworkName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Turns the reader's output parameter into a return value, so that ReadSettings can hold each
// field in a const local.
std::string Read(const qt::DataReader& field, bool (*fits)(const std::string&), std::string_view allowed) {
    std::string text;
    field.Text(text, fits, allowed);
    return text;
}

}  // namespace

qt::Ref<AdsManager> AdsManager::Instance;
// The unit names hold the built-in values until ReadSettings runs on first use. Code that reads
// them directly before then sees the built-in ones.
std::string AdsManager::bannerAd_Id = kBuiltInBanner;
std::string AdsManager::interstitial_MM = kBuiltInInterstitial;
std::string AdsManager::interstitial_GO = "";
std::string AdsManager::RewardedVideo_ID = kBuiltInRewarded;
bool AdsManager::_canCollectPersonalInfo = false;
qt::ConsentStatus AdsManager::_currentConsentStatus = qt::ConsentStatus::Unknown;
bool AdsManager::_shouldShowConsentDialog = false;
std::optional<bool> AdsManager::_isGdprApplicable = false;

// The hooks are static and belong to no manager object, so subscriptions last through Detach and
// through the manager's destruction. Each listener has to remove itself.
qt::Signal<std::string> AdsManager::OnSdkInitializedEvent;
qt::Signal<qt::ConsentStatus, qt::ConsentStatus, bool> AdsManager::OnConsentStatusChangedEvent;
qt::Signal<> AdsManager::OnConsentDialogLoadedEvent;
qt::Signal<std::string> AdsManager::OnConsentDialogFailedEvent;
qt::Signal<> AdsManager::OnConsentDialogShownEvent;
qt::Signal<std::string, float> AdsManager::OnAdLoadedEvent;
qt::Signal<std::string, std::string> AdsManager::OnAdFailedEvent;
qt::Signal<std::string> AdsManager::OnInterstitialLoadedEvent;
qt::Signal<std::string, std::string> AdsManager::OnInterstitialFailedEvent;
qt::Signal<std::string> AdsManager::OnInterstitialDismissedEvent;
qt::Signal<std::string> AdsManager::OnRewardedVideoLoadedEvent;
qt::Signal<std::string, std::string> AdsManager::OnRewardedVideoFailedEvent;
qt::Signal<std::string, std::string> AdsManager::OnRewardedVideoFailedToPlayEvent;
qt::Signal<std::string> AdsManager::OnRewardedVideoClosedEvent;
qt::Signal<std::string, std::string, float> AdsManager::OnRewardedVideoReceivedRewardEvent;
qt::Signal<std::string> AdsManager::OnRewardedVideoShownEvent;

qt::Engine* AdsManager::engine_ = nullptr;
bool AdsManager::classReady_ = false;
std::string AdsManager::networkName_ = kBuiltInNetwork;
bool AdsManager::bannerHidden_ = false;

// ---- the class and its one manager ----

void AdsManager::Attach(qt::Engine& engine) {
    engine_ = &engine;
    // Makes the next EnsureInstance do the whole initialisation again, settings included.
    classReady_ = false;
    bannerHidden_ = false;
    // A manager left from an earlier engine must not count here, or the new one would take itself
    // for a duplicate in Awake and destroy itself.
    Instance = nullptr;
    // Connected before any operation can start the SDK, so its first notification already finds
    // the hooks.
    ConnectHooks(engine.ads());
}

// With no engine, EnsureInstance returns false and Sdk() returns null, which turns the operations
// into no-ops. The hooks and the unit names stay as they are.
void AdsManager::Detach() {
    engine_ = nullptr;
    classReady_ = false;
    Instance = nullptr;
}

// Adds one relay per notification, passing the arguments on unchanged. Capturing the target by
// reference works because the hooks are static members. Nothing here removes the relays, so each
// network should be connected once.
void AdsManager::ConnectHooks(qt::AdNetwork& network) {
    auto forward = [](auto& from, auto& to) { from.AddListener([&to](auto... args) { to.Invoke(args...); }); };
    qt::AdNetworkEvents& e = network.events();
    forward(e.sdkInitialized, OnSdkInitializedEvent);
    forward(e.consentStatusChanged, OnConsentStatusChangedEvent);
    forward(e.consentDialogLoaded, OnConsentDialogLoadedEvent);
    forward(e.consentDialogFailed, OnConsentDialogFailedEvent);
    forward(e.consentDialogShown, OnConsentDialogShownEvent);
    forward(e.bannerLoaded, OnAdLoadedEvent);
    forward(e.bannerFailed, OnAdFailedEvent);
    forward(e.interstitialLoaded, OnInterstitialLoadedEvent);
    forward(e.interstitialFailed, OnInterstitialFailedEvent);
    forward(e.interstitialDismissed, OnInterstitialDismissedEvent);
    forward(e.rewardedLoaded, OnRewardedVideoLoadedEvent);
    forward(e.rewardedFailed, OnRewardedVideoFailedEvent);
    forward(e.rewardedFailedToPlay, OnRewardedVideoFailedToPlayEvent);
    forward(e.rewardedClosed, OnRewardedVideoClosedEvent);
    forward(e.rewardEarned, OnRewardedVideoReceivedRewardEvent);
    forward(e.rewardedShown, OnRewardedVideoShownEvent);
}

bool AdsManager::EnsureInstance() {
    if (!engine_) return false;
    if (classReady_) return true;
    // Set before the work is done, so a call that comes back in while the manager is being made
    // returns at once instead of starting over.
    classReady_ = true;
    // Must come before the component is created: its constructor copies the unit names, and Start
    // registers those copies.
    ReadSettings();
    interstitial_GO = "";
    _canCollectPersonalInfo = false;
    _currentConsentStatus = qt::ConsentStatus::Unknown;
    _shouldShowConsentDialog = false;
    _isGdprApplicable = false;
    qt::Scene& scene = engine_->scene();
    // A manager already in the scene is kept; creating another would only have it destroyed in
    // Awake.
    if (scene.FindObjectOfType<AdsManager>(true)) return true;
    qt::GameObject* object = scene.CreateObject("AdsManager");
    object->AddComponent<AdsManager>();
    scene.DontDestroyOnLoad(object);
    return true;
}

void AdsManager::ReadSettings() {
    const std::string path = "config/ads.json";
    try {
        std::string error;
        const std::optional<std::string> text = qt::Assets::ReadText(path, error);
        // Thrown so that an unreadable file ends in the same catch as a JSON parse error, with the
        // reason in the warning.
        if (!text) throw std::runtime_error(error);
        const nlohmann::json j = nlohmann::json::parse(*text);
        // All or nothing: one wrong unit keeps every built-in one.
        const qt::DataReader root(j, path, nullptr), units = root.At("units");
        constexpr std::string_view kUnit = "32 lowercase hex digits";
        const std::string banner = Read(units.At("banner"), IsAdUnit, kUnit);
        const std::string inter = Read(units.At("interstitial"), IsAdUnit, kUnit);
        const std::string rewarded = Read(units.At("rewardedVideo"), IsAdUnit, kUnit);
        const std::string name = Read(root.At("network"), IsNetworkName, "a lower-case name");
        // The values stay in locals until the last one has been read, so an exception on the way
        // never leaves new and old units mixed.
        bannerAd_Id = banner, interstitial_MM = inter, RewardedVideo_ID = rewarded, networkName_ = name;
    } catch (const std::exception& e) {
        engine_->log().Warning("ad settings " + qt::Assets::PathOf(path) + ": " + e.what() +
                               "; using the built-in ad units");
        // Assigned again rather than left alone, because after a second Attach these may still
        // hold what an earlier read put there.
        bannerAd_Id = kBuiltInBanner, interstitial_MM = kBuiltInInterstitial, RewardedVideo_ID = kBuiltInRewarded;
        networkName_ = kBuiltInNetwork;
    }
}

// Does not trigger the initialisation, so before the first operation it returns the built-in name.
const std::string& AdsManager::NetworkName() { return networkName_; }

AdsManager::AdsManager()
    : _bannerAdUnits{bannerAd_Id}, _interstitialAdUnits{interstitial_MM, interstitial_GO}, _rewardedVideoAdUnits{
                                                                                               RewardedVideo_ID} {}

void AdsManager::Awake() {
    // The first manager to wake up wins. Instance must be set here, since Start and OnDestroy both
    // use it to tell the real manager from a duplicate.
    if (Instance) {
        scene().Destroy(this);  // the component only; its object stays
        return;
    }
    Instance = this;
    // EnsureInstance does this only for an object it made; this covers a manager that came with a
    // scene.
    scene().DontDestroyOnLoad(&gameObject());
}

void AdsManager::Start() {
    // Without this test a duplicate would initialise the SDK and register the units a second time.
    if (Instance.Get() != this) return;  // a second manager on its way out
    // Units are registered right away: requests may come before the SDK reports its start.
    qt::AdNetwork& sdk = engine().ads();
    // front() needs a non-empty list, which the constructor provides by placing one banner unit in
    // it.
    sdk.Initialize({_bannerAdUnits.front(), {}, false, 20});
    sdk.RegisterBanners(_bannerAdUnits);
    sdk.RegisterInterstitials(_interstitialAdUnits);
    sdk.RegisterRewardedVideos(_rewardedVideoAdUnits);
}

void AdsManager::OnDestroy() {
    // Only the real manager clears Instance; a duplicate being destroyed must leave it pointing at
    // the first.
    if (Instance.Get() == this) Instance = nullptr;
}

// ---- operations ----

qt::AdNetwork* AdsManager::Sdk() { return EnsureInstance() ? &engine_->ads() : nullptr; }

// Uses engine_ without a test, so call it only after Sdk() has returned a network. A missing key
// reads as 0, meaning ads are on. The store is asked each time, so a change counts from the next
// call.
bool AdsManager::AdsRemoved() { return engine_->store().GetInt(PersistentKeys::isAdsRemove, 0) != 0; }

// A hide asked for before the SDK has made the banner (a level started before the SDK came up)
// still holds once it is made: the network would otherwise show it over the level's controls.
void AdsManager::CreateBanner() {
    qt::AdNetwork* sdk = Sdk();
    if (!sdk || AdsRemoved()) return;
    sdk->CreateBanner(bannerAd_Id, qt::BannerPosition::TopLeft);
    // Creation comes first because the hide needs a banner to act on.
    if (bannerHidden_) sdk->ShowBanner(bannerAd_Id, false);
}

void AdsManager::ShowBanner() {
    // With ads removed the call does nothing, and bannerHidden_ keeps its earlier value too.
    if (qt::AdNetwork* sdk = Sdk(); sdk && !AdsRemoved()) {
        bannerHidden_ = false;
        sdk->ShowBanner(bannerAd_Id, true);
    }
}

void AdsManager::HideBanner() {
    // Has no ads-removed test, unlike ShowBanner, so a banner still up when ads are removed can be
    // hidden.
    if (qt::AdNetwork* sdk = Sdk()) {
        bannerHidden_ = true;
        sdk->ShowBanner(bannerAd_Id, false);
    }
}

void AdsManager::DestroyBanner() {
    // Leaves bannerHidden_ alone: a banner created afterwards follows the visibility last asked
    // for.
    if (qt::AdNetwork* sdk = Sdk()) sdk->DestroyBanner(bannerAd_Id);
}

// Callers pass interstitial_MM itself, and Sdk() may run ReadSettings on first use. As adUnit is a
// reference, the request carries the unit just read; a copy would still hold the old one.
void AdsManager::Load_Interstitial(const std::string& adUnit) {
    if (qt::AdNetwork* sdk = Sdk(); sdk && !AdsRemoved()) sdk->RequestInterstitial(adUnit, {"", ""});
}

void AdsManager::Show_Interstitial(const std::string& adUnit) {
    if (qt::AdNetwork* sdk = Sdk(); sdk && !AdsRemoved()) sdk->ShowInterstitial(adUnit);
}

void AdsManager::Load_RewardedVideo() {
    qt::AdNetwork* sdk = Sdk();
    // A video that is ready is kept, so repeated calls make no further request until it is gone.
    if (!sdk || IsLoaded_RewardedVideo()) return;
    qt::RewardedRequest request;
    // A network name of "abc" gives the keywords "rewarded, video, abc".
    request.keywords = "rewarded, video, " + networkName_;
    request.latitude = 37.7833;
    request.longitude = 122.4167;
    request.customerId = "customer101";
    sdk->RequestRewardedVideo(RewardedVideo_ID, request);
}

// Does not check that a video is ready; a caller that depends on it asks IsLoaded_RewardedVideo
// first.
void AdsManager::Show_RewardedVideo() {
    if (qt::AdNetwork* sdk = Sdk()) sdk->ShowRewardedVideo(RewardedVideo_ID, "");
}

// Asks the network directly, while GameConstants::isLoaded follows the events. Also false before
// Attach.
bool AdsManager::IsLoaded_RewardedVideo() {
    qt::AdNetwork* sdk = Sdk();
    return sdk && sdk->HasRewardedVideo(RewardedVideo_ID);
}

// Has to wait for the SDK's start, and is called from the listener's OnSdkInitializedEvent. It
// stores the consent answers, logs them and begins the dialog if one is due.
void AdsManager::SdkInitialized() {
    qt::AdNetwork* sdk = Sdk();
    if (!sdk) return;
    _canCollectPersonalInfo = sdk->CanCollectPersonalInfo();
    _currentConsentStatus = sdk->CurrentConsentStatus();
    _shouldShowConsentDialog = sdk->ShouldShowConsentDialog();
    _isGdprApplicable = sdk->IsGdprApplicable();
    qt::Log& log = engine_->log();
    log.Info(std::string("_canCollectPersonalInfo: ") + TrueFalse(_canCollectPersonalInfo));
    log.Info(std::string("_currentConsentStatus: ") + qt::ConsentStatusName(_currentConsentStatus));
    log.Info(std::string("_shouldShowConsentDialog: ") + TrueFalse(_shouldShowConsentDialog));
    // An unset optional means the answer is not known, and is logged as nothing after the colon
    // instead of as False.
    log.Info(std::string("_isGdprApplicable: ") + (_isGdprApplicable ? TrueFalse(*_isGdprApplicable) : ""));
    if (sdk->ShouldShowConsentDialog()) LoadGDPR_Dialog();
}

// Only starts the load; the listener calls ShowGDPR_Dialog when OnConsentDialogLoadedEvent
// arrives.
void AdsManager::LoadGDPR_Dialog() {
    if (qt::AdNetwork* sdk = Sdk()) sdk->LoadConsentDialog();
}

void AdsManager::ShowGDPR_Dialog() {
    if (qt::AdNetwork* sdk = Sdk()) sdk->ShowConsentDialog();
}
