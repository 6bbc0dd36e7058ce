#pragma once
// The one class through which the game asks for ads. For now it stands on a network that
// never fills: no rewarded video is ever ready, so crashes fail and spent stones end.
#include <string>

class AdsManager {
public:
    static std::string bannerAd_Id;
    static std::string interstitial_MM;
    static std::string interstitial_GO;
    static std::string RewardedVideo_ID;

    static void CreateBanner() {}
    static void ShowBanner() {}
    static void HideBanner() {}
    static void DestroyBanner() {}
    static void Load_Interstitial(const std::string&) {}
    static void Show_Interstitial(const std::string&) {}
    static void Load_RewardedVideo() {}
    static void Show_RewardedVideo() {}
    static bool IsLoaded_RewardedVideo() { return false; }
};
