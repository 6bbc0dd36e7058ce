#pragma once
// The desktop stand-in for an ad SDK: answers come frames later from Tick (an engine frame
// hook), counted in unscaled seconds (a paused game still gets its video); the banner strip,
// full-screen cards and the consent dialog are drawn by Draw (a render hook) and take the
// pointer while shown. Created and owned by the Engine; main thread only. Sizes are game units
// (Graphics::UnitScale), so a dense phone shows them as large as the game's own dialogs, and
// the banner and the buttons keep inside the screen's safe area.
//
// Modes (--ads): fill, every ad loads and plays; nofill, every banner, interstitial and
// rewarded request fails with "no fill"; fail, every ad loads but full-screen ads fail when
// shown (a rewarded video reports failed-to-play, an interstitial shows nothing). The SDK's
// start and the consent dialog work in every mode. Tests override single outcomes by Script.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Color.h"
#include "runtime/core/Rect.h"
#include "runtime/platform/AdNetwork.h"

namespace qt {

class Graphics;
class Log;
class Store;
struct Time;

class SimulatedAdNetwork : public AdNetwork {
public:
    enum class Mode { Fill, NoFill, Fail };

    struct Settings {
        std::string name = "pebblenet";
        double initSeconds = 0.5;  // from Initialize to sdkInitialized
        double loadSeconds = 1.0;  // from a request to its answer
        double closeButtonSeconds = 1.0;  // a full-screen card shows its close button after this
        double rewardedSeconds = 5.0;  // the video's length; closing earlier pays nothing
        // The frequency cap, as real networks keep it: no interstitial in the first seconds
        // after the game starts, then at most one per interval. A capped show keeps the ad.
        double interstitialStartSeconds = 0;
        double interstitialIntervalSeconds = 0;
        std::optional<bool> gdprApplies = true;
        std::string rewardLabel = "stones";
        float rewardAmount = 1;
        glm::vec2 bannerSize{320, 50};
    };

    // Outcomes that override the mode, one per answer in order; when a list is empty the
    // mode decides. true: the load fills (or the video plays, or the dialog loads).
    struct Script {
        std::deque<bool> rewardedFills;
        std::deque<bool> rewardedPlays;
        std::deque<bool> interstitialFills;
        std::deque<bool> consentDialogLoads;
    };

    // The store key where the player's consent answer lives (the network's own, not the game's).
    static constexpr const char* kConsentKey = "adsConsent";

    // What the network uses of the game (the engine's own).
    struct Host {
        Log& log;
        const Time& time;
        Store& store;  // where the consent answer is kept
        Graphics& graphics;
        std::function<void(bool covered)> cover;  // a full-screen card came up, or went
    };

    SimulatedAdNetwork(Host host, Mode mode, Settings settings);
    ~SimulatedAdNetwork() override;

    // "fill", "nofill" or "fail"; nullopt otherwise.
    static std::optional<Mode> ParseMode(std::string_view text);
    // The "network" and "simulation" entries of the ads settings file; built-in values, with
    // one warning, when the file is missing or broken.
    static Settings LoadSettings(const std::string& path, Log& log);

    // Once a frame before the game's update: answers that are due.
    void Tick();
    // Once a frame over everything the game drew: the banner and the cards.
    void Draw();

    void Initialize(const AdSdkConfig& config) override;
    void RegisterBanners(const std::vector<std::string>& units) override;
    void RegisterInterstitials(const std::vector<std::string>& units) override;
    void RegisterRewardedVideos(const std::vector<std::string>& units) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void ShowBanner(const std::string& unit, bool visible) override;
    void DestroyBanner(const std::string& unit) override;
    void RequestInterstitial(const std::string& unit, const InterstitialRequest& request) override;
    void ShowInterstitial(const std::string& unit) override;
    void RequestRewardedVideo(const std::string& unit, const RewardedRequest& request) override;
    void ShowRewardedVideo(const std::string& unit, const std::string& customData) override;
    bool HasRewardedVideo(const std::string& unit) const override;
    bool CanCollectPersonalInfo() const override;
    ConsentStatus CurrentConsentStatus() const override;
    bool ShouldShowConsentDialog() const override;
    std::optional<bool> IsGdprApplicable() const override;
    void LoadConsentDialog() override;
    void ShowConsentDialog() override;
    bool PointerDown(glm::vec2 windowPoint) override;
    bool CoversScreen() const override { return screen_ != Screen::None; }
    void PointerUp(glm::vec2 windowPoint) override;
    std::optional<glm::vec2> WindowCenterOf(std::string_view name) const override;
    void HoldBehindGameCard(bool held) override { heldBehindCard_ = held; }

    Mode mode() const { return mode_; }
    // Tests may change the settings before the network is used.
    Settings& settings() { return settings_; }
    Script& script() { return script_; }
    bool Initialized() const { return initialized_; }
    // What covers the screen now: "", "interstitial", "rewarded" or "consent".
    std::string_view Overlay() const;
    // An interstitial of `unit` is loaded and not yet shown.
    bool HasInterstitial(const std::string& unit) const;
    bool BannerVisible(const std::string& unit) const;
    // Every call the game made, one line each ("CreateBanner <unit> 0"), for tests.
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::optional<AdSdkConfig>& LastConfig() const { return config_; }
    const std::optional<RewardedRequest>& LastRewardedRequest() const { return lastRewarded_; }
    const std::optional<InterstitialRequest>& LastInterstitialRequest() const { return lastInterstitial_; }

private:
    bool InterstitialCapped() const;
    bool HeldBehindCard() const;
    void PayReward();
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class Load { None, Loading, Ready };
    enum class Screen { None, Interstitial, Rewarded, Consent };
    struct Banner {
        BannerPosition position = BannerPosition::TopLeft;
        bool loaded = false;
        bool visible = true;
    };
    struct Pending {
        double due;
        bool afterStart;  // answers to requests wait for the SDK to be up
        std::function<void()> fire;
    };
    struct ButtonBox {
        std::string name;
        Rect box;
    };

    void DrawCard(const std::string& title, const std::string& line);
    void DrawText(const std::string& text, glm::vec2 centre, float size, Color color);
    void After(double seconds, bool afterStart, std::function<void()> fire);
    void Record(std::string line);
    bool Registered(Kind kind, const std::string& unit) const;
    // Answers a full-screen ad request after loadSeconds; nothing while one is loading or ready.
    void StartLoad(std::map<std::string, Load>& states, const std::string& unit, std::deque<bool>& scripted,
                   Signal<std::string>& loaded, Signal<std::string, std::string>& failed);
    bool Fills(std::deque<bool>& scripted) const;
    bool Plays(std::deque<bool>& scripted) const;
    bool ScreenFree(std::string_view what) const;
    void Press(const std::string& name);
    void CloseCard();
    void Answer(ConsentStatus status);
    std::vector<ButtonBox> Buttons() const;
    Rect BannerBox() const;  // game units, origin top-left, y down, as all the boxes
    // The consent card's panel, fitted to the screen; its contents are scaled by `scale`.
    Rect ConsentPanel(float& scale) const;
    float Unit() const;  // back-buffer pixels per game unit
    glm::vec2 ScreenUnits() const;
    Insets SafeUnits() const;
    glm::vec2 PointToUnits(glm::vec2 windowPoint) const;
    glm::vec2 UnitsToPoint(glm::vec2 units) const;
    const Banner* VisibleBanner() const;
    double Now() const;

    Host host_;
    Mode mode_;
    Settings settings_;
    Script script_;
    std::optional<AdSdkConfig> config_;
    bool initialized_ = false;
    std::map<Kind, std::set<std::string>> registered_;
    std::map<std::string, Banner> banners_;
    std::map<std::string, Load> interstitials_;
    std::map<std::string, Load> rewarded_;
    bool consentLoading_ = false;
    bool consentLoaded_ = false;
    Screen screen_ = Screen::None;
    std::string screenUnit_;
    double screenSince_ = 0;
    std::optional<double> lastInterstitialShown_;
    int rewardedShows_ = 0;
    bool rewardPaid_ = false;
    std::string pressed_;
    bool pressTaken_ = false;
    bool heldBehindCard_ = false;
    std::vector<Pending> pending_;
    std::vector<std::string> calls_;
    std::optional<RewardedRequest> lastRewarded_;
    std::optional<InterstitialRequest> lastInterstitial_;
};

}  // namespace qt
