/*
 * Hands button presses to AdsManager and keeps no state, so removed ads or a missing engine are
 * dealt with there. Both interstitial handlers use interstitial_MM, so load and show match.
 */
#include "ads/AdsTestPanel.h"

#include "ads/AdsManager.h"

void AdsTestPanel::CreateBanner() { AdsManager::CreateBanner(); }
void AdsTestPanel::HideBanner() { AdsManager::HideBanner(); }
void AdsTestPanel::ShowBanner() { AdsManager::ShowBanner(); }
void AdsTestPanel::DestroyBanner() { AdsManager::DestroyBanner(); }
void AdsTestPanel::LoadInterstitial() { AdsManager::Load_Interstitial(AdsManager::interstitial_MM); }
void AdsTestPanel::ShowInterstitial() { AdsManager::Show_Interstitial(AdsManager::interstitial_MM); }
void AdsTestPanel::LoadRV() { AdsManager::Load_RewardedVideo(); }
void AdsTestPanel::ShowRV() { AdsManager::Show_RewardedVideo(); }
