#include "ads/AdsManager.h"

std::string AdsManager::bannerAd_Id = "3b1c6f0e2a9d4c7e8f5a0b1c2d3e4f50";
std::string AdsManager::interstitial_MM = "7d2e9a4b6c1f3e8a0b5d7c9e2f4a6b81";
std::string AdsManager::interstitial_GO = "";
std::string AdsManager::RewardedVideo_ID = "c4e8a1d7b2f9e3c6a0d5b8e1f4a7c2d9";
