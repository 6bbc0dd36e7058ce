/*
 * Turns ad notifications into calls on the ad manager, the level and the reward payers. OnEnable
 * ties the handlers to the manager's static hooks and OnDisable unties them, so nothing arrives
 * while the component is disabled. The SDK's start leads to the banner, the first interstitial
 * and, where needed, the consent dialog. A rewarded video moves GameConstants::isLoaded through
 * its load, show and reward, and ends in a payment or in VideoEndedUnpaid. Failures share one log
 * line, built by AdFailed.
 */
#include "ads/AdEventListener.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"
#include "state/ReviveReward.h"
#include "state/StoneReward.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Each Subscribe call stores a lambda that holds this, together with the call that removes it.
// Every enable therefore needs its disable before the next enable or the end of the object: a
// second set of listeners would handle each event twice, and a reward with it.
void AdEventListener::OnEnable() {
    AdsManager::EnsureInstance();  // the hooks are part of the class: using them makes the manager
    Subscribe(AdsManager::OnSdkInitializedEvent, &AdEventListener::OnSdkInitializedEvent);
    Subscribe(AdsManager::OnConsentStatusChangedEvent, &AdEventListener::OnConsentStatusChangedEvent);
    Subscribe(AdsManager::OnConsentDialogLoadedEvent, &AdEventListener::OnConsentDialogLoadedEvent);
    Subscribe(AdsManager::OnConsentDialogFailedEvent, &AdEventListener::OnConsentDialogFailedEvent);
    Subscribe(AdsManager::OnConsentDialogShownEvent, &AdEventListener::OnConsentDialogShownEvent);
    Subscribe(AdsManager::OnAdLoadedEvent, &AdEventListener::OnAdLoadedEvent);
    Subscribe(AdsManager::OnAdFailedEvent, &AdEventListener::OnAdFailedEvent);
    Subscribe(AdsManager::OnInterstitialLoadedEvent, &AdEventListener::OnInterstitialLoadedEvent);
    Subscribe(AdsManager::OnInterstitialFailedEvent, &AdEventListener::OnInterstitialFailedEvent);
    Subscribe(AdsManager::OnInterstitialDismissedEvent, &AdEventListener::OnInterstitialDismissedEvent);
    Subscribe(AdsManager::OnRewardedVideoLoadedEvent, &AdEventListener::OnRewardedVideoLoadedEvent);
    Subscribe(AdsManager::OnRewardedVideoFailedEvent, &AdEventListener::OnRewardedVideoFailedEvent);
    Subscribe(AdsManager::OnRewardedVideoFailedToPlayEvent, &AdEventListener::OnRewardedVideoFailedToPlayEvent);
    Subscribe(AdsManager::OnRewardedVideoClosedEvent, &AdEventListener::OnRewardedVideoClosedEvent);
    Subscribe(AdsManager::OnRewardedVideoReceivedRewardEvent, &AdEventListener::OnRewardedVideoReceivedRewardEvent);
    Subscribe(AdsManager::OnRewardedVideoShownEvent, &AdEventListener::OnRewardedVideoShownEvent);
}

void AdEventListener::OnDisable() {
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
    // Without the clear, the next disable would run these removals again with tokens that are
    // already used up.
    unsubscribe_.clear();
}

// The startup sequence. SdkInitialized comes first because it reads the consent state and may
// begin loading the dialog. The banner and interstitial calls check for themselves whether ads
// were removed, so no test is needed here.
void AdEventListener::OnSdkInitializedEvent(const std::string&) {
    AdsManager::SdkInitialized();
    AdsManager::CreateBanner();
    AdsManager::Load_Interstitial(AdsManager::interstitial_MM);
}

// Only logs. The consent fields in AdsManager keep what SdkInitialized read at the SDK's start.
void AdEventListener::OnConsentStatusChangedEvent(qt::ConsentStatus oldStatus, qt::ConsentStatus newStatus,
                                                  bool canCollectPersonalInfo) {
    log().Info(std::string("OnConsetStatusChangedEvent: old=") + qt::ConsentStatusName(oldStatus) +
               " new=" + qt::ConsentStatusName(newStatus) + " personalInfoOk=" + TrueFalse(canCollectPersonalInfo));
}

// The second half of the consent path: SdkInitialized asks for the dialog to be loaded, and it can
// be shown only once this event says it is there.
void AdEventListener::OnConsentDialogLoadedEvent() { AdsManager::ShowGDPR_Dialog(); }

void AdEventListener::OnConsentDialogFailedEvent(const std::string& err) {
    log().Info("OnConsentDialogFailedEvent: " + err);
}

void AdEventListener::OnConsentDialogShownEvent() { log().Info("OnConsentDialogShownEvent: dialog shown"); }

void AdEventListener::OnAdLoadedEvent(const std::string&, float) {}

void AdEventListener::OnAdFailedEvent(const std::string& adUnitId, const std::string& error) {
    AdFailed(adUnitId, "load banner", error);
}

void AdEventListener::OnInterstitialLoadedEvent(const std::string&) {}

void AdEventListener::OnInterstitialFailedEvent(const std::string& adUnitId, const std::string& error) {
    AdFailed(adUnitId, "load interstitial", error);
}

void AdEventListener::OnInterstitialDismissedEvent(const std::string&) {}

void AdEventListener::OnRewardedVideoLoadedEvent(const std::string& adUnitId) {
    log().Info("OnRewardedVideoLoadedEvent: " + adUnitId);
    GameConstants::isLoaded = true;
}

// Unlike a failure to play, a failed load leaves the level's offer alone and only marks that no
// video is ready.
void AdEventListener::OnRewardedVideoFailedEvent(const std::string& adUnitId, const std::string& error) {
    AdFailed(adUnitId, "load rewarded video", error);
    GameConstants::isLoaded = false;
}

void AdEventListener::OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, const std::string& error) {
    AdFailed(adUnitId, "Play rewarded video", error);
    GameConstants::isLoaded = false;
    // The video never ran, so no reward can follow; the level has to hear of it here or its offer
    // would stay open.
    if (levelFlow) levelFlow->VideoEndedUnpaid();
}

// The reward, when there is one, comes before the close.
void AdEventListener::OnRewardedVideoClosedEvent(const std::string& adUnitId) {
    log().Info("OnRewardedVideoClosedEvent: " + adUnitId);
    // Called on every close, paid or not, because this class keeps no record of rewards. LevelFlow
    // has to tell the two apart, which works because TakeReward has already run when there was a
    // reward.
    if (levelFlow) levelFlow->VideoEndedUnpaid();
}

void AdEventListener::OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                                         float amount) {
    log().Info(
        fmt::format("OnRewardedVideoReceivedRewardEvent: adUnitId: {} currency:{} amount:{}", adUnitId, label, amount));
    GameConstants::isLoaded = false;
    // Inside a level the open offer decides what is paid, and TakeReward may answer that there is
    // none. Outside a level the kind comes from GameConstants::videoType, so there is always a
    // value.
    std::optional<VideoType> reward = levelFlow ? levelFlow->TakeReward() : std::optional(GameConstants::videoType);
    if (!reward) return;  // no offer was open: nothing is owed
    // The first match wins, so a set videoWatched handles the whole payment and neither payer
    // below is asked. A revive with no propsManager fails the next two tests and reaches Continue,
    // so the level does not stay held; with no levelFlow either, nothing happens.
    if (levelFlow && levelFlow->videoWatched)
        levelFlow->videoWatched(*reward);
    else if (*reward == VideoType::revive && propsManager)
        propsManager->ReviveFromCollision();
    else if (*reward == VideoType::extrastones && stoneManager)
        StartCoroutine(stoneManager->GiveStones(0.2f, 5));
    else if (levelFlow)
        levelFlow->Continue();  // nobody here pays this kind: at least play goes on
}

void AdEventListener::OnRewardedVideoShownEvent(const std::string& adUnitId) {
    log().Info("OnRewardedVideoShownEvent: " + adUnitId);
    // A video counts as used from the moment it is shown, so the flag drops here and rises again
    // only with the next loaded event.
    GameConstants::isLoaded = false;
}

// Puts the action into the sentence as given: "load banner", unit "u1" and error "timeout" give
// "Failed to load banner ad unit u1: timeout". An empty error leaves out the colon and what
// follows.
void AdEventListener::AdFailed(const std::string& adUnitId, const std::string& action, const std::string& error) {
    std::string line = "Failed to " + action + " ad unit " + adUnitId;
    if (!error.empty()) line += ": " + error;
    log().Info(line);
}
