/*
 * Acts out an ad network inside the game: calls are written to a log of lines, and their results
 * are queued with a due time and delivered as events when Tick finds them due. A unit has to be
 * registered before a banner is created or an ad requested for it, and load results also wait
 * until the start has finished. One field says which full-screen card is up, so two can't overlap.
 * The list of buttons is worked out afresh from that state whenever it is needed, and drawing,
 * pointer handling and lookup by name share it, so what is seen is what can be pressed.
 */
#include "runtime/platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/render/Graphics.h"
#include "runtime/save/Store.h"

namespace qt {

namespace {
constexpr Color kCardColor{0.09f, 0.1f, 0.16f, 1};
constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kPanel{0.95f, 0.95f, 0.97f, 1};
constexpr Color kButton{0.2f, 0.55f, 0.95f, 1};
constexpr Color kBanner{0.16f, 0.3f, 0.55f, 1};
// Both in game units. The consent button is multiplied by its panel's scale; the close button
// keeps its size.
constexpr glm::vec2 kCloseSize{56, 56};
constexpr glm::vec2 kConsentButton{220, 80};
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Host host, Mode mode, Settings settings)
    : host_(std::move(host)), mode_(mode), settings_(std::move(settings)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

std::optional<SimulatedAdNetwork::Mode> SimulatedAdNetwork::ParseMode(std::string_view text) {
    if (text == "fill") return Mode::Fill;
    if (text == "nofill") return Mode::NoFill;
    if (text == "fail") return Mode::Fail;
    return std::nullopt;
}

SimulatedAdNetwork::Settings SimulatedAdNetwork::LoadSettings(const std::string& path, Log& log) {
    Settings s;
    try {
        std::string error;
        const std::optional<std::string> text = Assets::ReadText(path, error);
        if (!text) throw std::runtime_error(error);
        const nlohmann::json j = nlohmann::json::parse(*text);
        // All or nothing: the first wrong value throws and every timing stays built in.
        const DataReader root(j, path, nullptr);
        root.At("network").Text(s.name, 40);
        const DataReader sim = root.At("simulation");
        sim.At("initSeconds").Number(s.initSeconds, 0, 60);
        sim.At("loadSeconds").Number(s.loadSeconds, 0, 60);
        sim.At("closeButtonSeconds").Number(s.closeButtonSeconds, 0, 60);
        sim.At("rewardedSeconds").Number(s.rewardedSeconds, 0, 300);
        sim.At("interstitialStartSeconds", DataReader::Need::Optional).Number(s.interstitialStartSeconds, 0, 3600);
        sim.At("interstitialIntervalSeconds", DataReader::Need::Optional)
            .Number(s.interstitialIntervalSeconds, 0, 3600);
        const DataReader gdpr = sim.At("gdprApplies");
        bool applies = true;
        // Null is a valid answer here: it means not known whether the rule applies, and the
        // consent methods then behave as if it did.
        if (gdpr.IsNull())
            s.gdprApplies = std::nullopt;
        else if (gdpr.Flag(applies))
            s.gdprApplies = applies;
        sim.At("rewardLabel").Text(s.rewardLabel, 40);
        sim.At("rewardAmount").Number(s.rewardAmount, 0, 1e6);
    } catch (const std::exception& e) {
        log.Warning(fmt::format("ad network settings {}: {}; using built-in timings", Assets::PathOf(path), e.what()));
        // A fresh object, because s may already hold some of the file's values when a later one
        // throws.
        return Settings{};
    }
    return s;
}

double SimulatedAdNetwork::Now() const { return host_.time.unscaledTime; }

void SimulatedAdNetwork::Record(std::string line) { calls_.push_back(std::move(line)); }

// Even a delay of 0 goes through the queue, so the event reaches the game from a Tick and not from
// inside the call that caused it.
void SimulatedAdNetwork::After(double seconds, bool afterStart, std::function<void()> fire) {
    pending_.push_back({Now() + seconds, afterStart, std::move(fire)});
}

void SimulatedAdNetwork::Tick() {
    // Answers may queue further answers; those wait for a later frame.
    std::vector<Pending> due;
    // The small margin absorbs rounding in the summed times. An entry marked afterStart stays
    // queued past its time until the start is done; since initialized_ is set in the firing loop
    // below, such overdue entries go out on the following Tick.
    auto ready = [this](const Pending& p) { return p.due <= Now() + 1e-9 && (initialized_ || !p.afterStart); };
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (ready(*it)) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Fired after the walk over pending_ has ended, since a handler that queues more would
    // invalidate its iterators. Entries due together fire in the order they were queued, not by
    // due time; ShowRewardedVideo relies on this.
    for (Pending& p : due) p.fire();
}

// An unknown unit is only logged: the callers return without queueing a failure event, so the game
// hears nothing back.
bool SimulatedAdNetwork::Registered(Kind kind, const std::string& unit) const {
    auto it = registered_.find(kind);
    if (it != registered_.end() && it->second.count(unit)) return true;
    host_.log.Info("ads: ad unit " + unit + " not found");
    return false;
}

// Takes one entry off the caller's list per answer, and that entry beats the mode. With {false,
// true} in Fill mode the first load fails, the second fills, and from the third on the mode
// decides.
bool SimulatedAdNetwork::Fills(std::deque<bool>& scripted) const {
    if (scripted.empty()) return mode_ != Mode::NoFill;
    bool fills = scripted.front();
    scripted.pop_front();
    return fills;
}

bool SimulatedAdNetwork::Plays(std::deque<bool>& scripted) const {
    if (scripted.empty()) return mode_ != Mode::Fail;
    bool plays = scripted.front();
    scripted.pop_front();
    return plays;
}

bool SimulatedAdNetwork::ScreenFree(std::string_view what) const {
    if (screen_ == Screen::None) return true;
    host_.log.Info(fmt::format("ads: {} not shown, {} is on screen", what, Overlay()));
    return false;
}

// ---- start and units ----

void SimulatedAdNetwork::Initialize(const AdSdkConfig& config) {
    Record("Initialize " + config.adUnitId);
    // config_ doubles as the started mark, so a second call is recorded but its config is dropped.
    if (config_) return;  // started once per run
    config_ = config;
    // Must not be marked afterStart: this is the entry that sets initialized_, so it would wait
    // for itself for ever.
    After(settings_.initSeconds, false, [this, unit = config.adUnitId] {
        initialized_ = true;
        host_.log.Info("ads: " + settings_.name + " started");
        events().sdkInitialized.Invoke(unit);
    });
}

void SimulatedAdNetwork::RegisterBanners(const std::vector<std::string>& units) {
    for (const auto& u : units) Record("RegisterBanner " + u);
    registered_[Kind::Banner].insert(units.begin(), units.end());
}

void SimulatedAdNetwork::RegisterInterstitials(const std::vector<std::string>& units) {
    for (const auto& u : units) Record("RegisterInterstitial " + u);
    registered_[Kind::Interstitial].insert(units.begin(), units.end());
}

void SimulatedAdNetwork::RegisterRewardedVideos(const std::vector<std::string>& units) {
    for (const auto& u : units) Record("RegisterRewardedVideo " + u);
    registered_[Kind::Rewarded].insert(units.begin(), units.end());
}

// ---- banner ----

void SimulatedAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    Record(fmt::format("CreateBanner {} {}", unit, int(position)));
    if (!Registered(Kind::Banner, unit)) return;
    // Visible from the outset, but BannerVisible also asks for loaded, so nothing shows until the
    // answer comes. Creating a unit again replaces its entry and its visibility.
    banners_[unit] = Banner{position, false, true};
    After(settings_.loadSeconds, true, [this, unit] {
        auto it = banners_.find(unit);
        if (it == banners_.end()) return;  // destroyed before it loaded
        // The entry stays with loaded false: ShowBanner still finds it, but it is neither drawn
        // nor pressable.
        if (mode_ == Mode::NoFill) return events().bannerFailed.Invoke(unit, "no fill");
        it->second.loaded = true;
        events().bannerLoaded.Invoke(unit, settings_.bannerSize.y);
    });
}

void SimulatedAdNetwork::ShowBanner(const std::string& unit, bool visible) {
    Record(fmt::format("ShowBanner {} {}", unit, visible));
    auto it = banners_.find(unit);
    if (it == banners_.end()) return host_.log.Info("ads: no banner for " + unit);
    // May be set before the load is answered; a banner hidden early stays hidden once loaded.
    it->second.visible = visible;
}

void SimulatedAdNetwork::DestroyBanner(const std::string& unit) {
    Record("DestroyBanner " + unit);
    banners_.erase(unit);
}

bool SimulatedAdNetwork::BannerVisible(const std::string& unit) const {
    auto it = banners_.find(unit);
    return it != banners_.end() && it->second.loaded && it->second.visible;
}

// With several banners up, the first by unit name wins, as the map is sorted. The pointer is good
// until that entry is erased.
const SimulatedAdNetwork::Banner* SimulatedAdNetwork::VisibleBanner() const {
    for (const auto& [unit, banner] : banners_)
        if (banner.loaded && banner.visible) return &banner;
    return nullptr;
}

// ---- interstitial ----

void SimulatedAdNetwork::RequestInterstitial(const std::string& unit, const InterstitialRequest& request) {
    Record("RequestInterstitial " + unit);
    lastInterstitial_ = request;
    if (!Registered(Kind::Interstitial, unit)) return;
    StartLoad(interstitials_, unit, script_.interstitialFills, events().interstitialLoaded,
              events().interstitialFailed);
}

// Moves a unit from None to Loading, then to Ready or back to None, for interstitials and rewarded
// videos alike. The queued answer keeps references to the map, the script list and the signals, so
// callers must pass objects that live as long as the network, not locals.
void SimulatedAdNetwork::StartLoad(std::map<std::string, Load>& states, const std::string& unit,
                                   std::deque<bool>& scripted, Signal<std::string>& loaded,
                                   Signal<std::string, std::string>& failed) {
    Load& state = states[unit];
    if (state != Load::None) return;  // one in flight or ready already
    state = Load::Loading;
    After(settings_.loadSeconds, true, [this, &states, unit, &scripted, &loaded, &failed] {
        // Decided when the answer is due, not at the request, so a script entry added in between
        // still counts.
        bool fills = Fills(scripted);
        // Set before the event, so a handler may show the ad at once, or request again after a
        // failure without being turned away as still loading.
        states[unit] = fills ? Load::Ready : Load::None;
        if (fills)
            loaded.Invoke(unit);
        else
            failed.Invoke(unit, "no fill");
    });
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& unit) {
    Record("ShowInterstitial " + unit);
    if (!Registered(Kind::Interstitial, unit)) return;
    // This check, the busy screen and the cap leave the ad as it was, so it can be shown later.
    // Past them it is used up, even when the mode then makes it fail.
    if (interstitials_[unit] != Load::Ready) return host_.log.Info("ads: interstitial " + unit + " not ready");
    if (!ScreenFree("interstitial")) return;
    if (InterstitialCapped()) return host_.log.Info("ads: interstitial " + unit + " capped");
    interstitials_[unit] = Load::None;
    if (mode_ == Mode::Fail) return host_.log.Info("ads: interstitial " + unit + " failed to play");
    screen_ = Screen::Interstitial;
    screenUnit_ = unit;
    screenSince_ = Now();
    // The interval is counted from when the card came up, not from when it was closed.
    lastInterstitialShown_ = Now();
    host_.cover(true);
}

bool SimulatedAdNetwork::HasInterstitial(const std::string& unit) const {
    auto it = interstitials_.find(unit);
    return it != interstitials_.end() && it->second == Load::Ready;
}

// With a start of 10 and an interval of 30, a show at 9 is capped. One shown at 12 caps a try at
// 40, as 28 is under 30, and a try at 42 goes through. Before the first show the interval plays no
// part.
bool SimulatedAdNetwork::InterstitialCapped() const {
    if (Now() < settings_.interstitialStartSeconds - 1e-9) return true;
    return lastInterstitialShown_ && Now() - *lastInterstitialShown_ < settings_.interstitialIntervalSeconds - 1e-9;
}

// ---- rewarded video ----

void SimulatedAdNetwork::RequestRewardedVideo(const std::string& unit, const RewardedRequest& request) {
    Record("RequestRewardedVideo " + unit);
    lastRewarded_ = request;
    if (!Registered(Kind::Rewarded, unit)) return;
    StartLoad(rewarded_, unit, script_.rewardedFills, events().rewardedLoaded, events().rewardedFailed);
}

void SimulatedAdNetwork::ShowRewardedVideo(const std::string& unit, const std::string& customData) {
    Record("ShowRewardedVideo " + unit + (customData.empty() ? "" : " " + customData));
    if (!Registered(Kind::Rewarded, unit)) return;
    // Failures are queued like successes, so the game gets them after this call has returned.
    auto failToPlay = [this, unit](const std::string& error) {
        After(0, false, [this, unit, error] { events().rewardedFailedToPlay.Invoke(unit, error); });
    };
    // Nothing ready or a busy screen leaves the unit's state alone, so a loaded video survives. A
    // failed play uses it up, since the state is cleared before Plays is asked.
    if (rewarded_[unit] != Load::Ready) return failToPlay("no video ready");
    if (screen_ != Screen::None) return failToPlay(std::string(Overlay()) + " is on screen");
    rewarded_[unit] = Load::None;
    if (!Plays(script_.rewardedPlays)) return failToPlay("the video could not be played");
    screen_ = Screen::Rewarded;
    screenUnit_ = unit;
    screenSince_ = Now();
    rewardPaid_ = false;
    host_.cover(true);
    // Queued before the reward, so it arrives first even when the video length is 0.
    After(0, false, [this, unit] { events().rewardedShown.Invoke(unit); });
    // The reward comes when the video has played to its end, with the card still up.
    int show = ++rewardedShows_;
    // The show number keeps a stale timer from paying a later video. Close show 1 after 2 seconds
    // and open show 2 at 3: the first timer goes off at 5, finds the count at 2 and pays nothing,
    // instead of rewarding 2 seconds of watching.
    After(settings_.rewardedSeconds, false, [this, show] {
        if (screen_ == Screen::Rewarded && rewardedShows_ == show) PayReward();
    });
}

void SimulatedAdNetwork::PayReward() {
    // Both the timer and CloseCard can get here for the same show; the first to come sets the flag
    // and pays. The event goes out directly, while screenUnit_ still names the video that earned
    // it.
    if (std::exchange(rewardPaid_, true)) return;
    events().rewardEarned.Invoke(screenUnit_, settings_.rewardLabel, settings_.rewardAmount);
}

bool SimulatedAdNetwork::HasRewardedVideo(const std::string& unit) const {
    auto it = rewarded_.find(unit);
    return it != rewarded_.end() && it->second == Load::Ready;
}

// ---- consent ----

ConsentStatus SimulatedAdNetwork::CurrentConsentStatus() const {
    // Any stored number other than the two answers reads as Unknown, so the question is asked
    // again.
    int stored = host_.store.GetInt(kConsentKey);
    if (stored == int(ConsentStatus::Denied) || stored == int(ConsentStatus::Consented)) return ConsentStatus(stored);
    return ConsentStatus::Unknown;
}

std::optional<bool> SimulatedAdNetwork::IsGdprApplicable() const { return settings_.gdprApplies; }

bool SimulatedAdNetwork::CanCollectPersonalInfo() const {
    // Comparing an empty optional with false gives false, so when it isn't known whether the rule
    // applies, consent is needed. ShouldShowConsentDialog uses != for the same reason: unknown
    // counts as a case for asking.
    return settings_.gdprApplies == false || CurrentConsentStatus() == ConsentStatus::Consented;
}

bool SimulatedAdNetwork::ShouldShowConsentDialog() const {
    return settings_.gdprApplies != false && CurrentConsentStatus() == ConsentStatus::Unknown;
}

void SimulatedAdNetwork::LoadConsentDialog() {
    Record("LoadConsentDialog");
    if (consentLoading_ || consentLoaded_) return;
    consentLoading_ = true;
    After(settings_.loadSeconds, true, [this] {
        consentLoading_ = false;
        // An empty script means it loads, whatever the mode. The flags are settled before the
        // event, so its handler can show the dialog or load it again.
        bool loads = script_.consentDialogLoads.empty() || script_.consentDialogLoads.front();
        if (!script_.consentDialogLoads.empty()) script_.consentDialogLoads.pop_front();
        consentLoaded_ = loads;
        if (loads)
            events().consentDialogLoaded.Invoke();
        else
            events().consentDialogFailed.Invoke("the consent dialog could not be loaded");
    });
}

void SimulatedAdNetwork::ShowConsentDialog() {
    Record("ShowConsentDialog");
    if (!consentLoaded_) return host_.log.Info("ads: consent dialog not loaded");
    if (!ScreenFree("consent dialog")) return;
    // One load is good for one showing; the next needs LoadConsentDialog again.
    consentLoaded_ = false;
    screen_ = Screen::Consent;
    screenSince_ = Now();
    After(0, false, [this] { events().consentDialogShown.Invoke(); });
}

void SimulatedAdNetwork::Answer(ConsentStatus status) {
    // Read before the store is overwritten, as the event reports both the old and the new status.
    ConsentStatus old = CurrentConsentStatus();
    host_.store.SetInt(kConsentKey, int(status));
    // No cover(false) here, because ShowConsentDialog doesn't call cover(true); that pair belongs
    // to the ad cards.
    screen_ = Screen::None;
    After(0, false,
          [this, old, status] { events().consentStatusChanged.Invoke(old, status, CanCollectPersonalInfo()); });
}

// ---- the pointer ----

std::string_view SimulatedAdNetwork::Overlay() const {
    switch (screen_) {
        case Screen::Interstitial:
            return "interstitial";
        case Screen::Rewarded:
            return "rewarded";
        case Screen::Consent:
            return "consent";
        case Screen::None:
            break;
    }
    return "";
}

float SimulatedAdNetwork::Unit() const { return host_.graphics.UnitScale(); }

glm::vec2 SimulatedAdNetwork::ScreenUnits() const { return host_.graphics.OutputSize() / Unit(); }

Insets SimulatedAdNetwork::SafeUnits() const { return host_.graphics.SafeAreaPixels() * (1 / Unit()); }

// Window points become back-buffer pixels, then game units. At 2 pixels per point and 4 pixels per
// unit, point 100 is pixel 200 and unit 50; UnitsToPoint goes the other way, 50 * 4 / 2 = 100.
glm::vec2 SimulatedAdNetwork::PointToUnits(glm::vec2 windowPoint) const {
    return windowPoint * host_.graphics.PixelsPerPoint() / Unit();
}

glm::vec2 SimulatedAdNetwork::UnitsToPoint(glm::vec2 units) const {
    return units * Unit() / host_.graphics.PixelsPerPoint();
}

// At the safe area's top-left corner, where a real SDK puts a top-left banner.
Rect SimulatedAdNetwork::BannerBox() const {
    const Insets safe = SafeUnits();
    return {safe.left, safe.top, settings_.bannerSize.x, settings_.bannerSize.y};
}

Rect SimulatedAdNetwork::ConsentPanel(float& scale) const {
    constexpr glm::vec2 kPanelSize{720, 400};
    const glm::vec2 screen = ScreenUnits();
    // Shrinks to leave 16 units free on each side and never grows past 1. On a 500 by 400 screen
    // the width decides: 468 / 720 = 0.65, giving a panel of 468 by 260.
    scale = std::min({1.0f, (screen.x - 32) / kPanelSize.x, (screen.y - 32) / kPanelSize.y});
    const glm::vec2 size = kPanelSize * std::max(scale, 0.1f);
    return {(screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f, size.x, size.y};
}

std::vector<SimulatedAdNetwork::ButtonBox> SimulatedAdNetwork::Buttons() const {
    std::vector<ButtonBox> out;
    if (HeldBehindCard()) return out;
    if (screen_ == Screen::Consent) {
        float k = 1;
        const glm::vec2 centre = ConsentPanel(k).Center();
        const glm::vec2 size = kConsentButton * k;
        // The top-left corner of a button centred 90 below the panel's middle. Moving it 130 left
        // and right puts YES at -240 to -20 and NO at 20 to 240 at full scale, a gap of 40 between
        // them.
        const glm::vec2 c = centre + glm::vec2(0, 90) * k - size * 0.5f;
        out.push_back({"AdConsentYes", {c.x - 130 * k, c.y, size.x, size.y}});
        out.push_back({"AdConsentNo", {c.x + 130 * k, c.y, size.x, size.y}});
    } else if (screen_ != Screen::None) {
        const glm::vec2 corner{ScreenUnits().x - SafeUnits().right, SafeUnits().top};
        // Until this time has passed the button isn't in the list at all, so it is neither drawn
        // nor pressable and WindowCenterOf finds nothing.
        if (Now() - screenSince_ >= settings_.closeButtonSeconds - 1e-9)
            out.push_back({"AdClose", {corner.x - kCloseSize.x - 20, corner.y + 20, kCloseSize.x, kCloseSize.y}});
    } else if (VisibleBanner()) {
        out.push_back({"AdBanner", BannerBox()});
    }
    return out;
}

// Full-screen ads are the network's own screens and stay in front; the banner and the consent
// question are views over the game, held back behind its card.
bool SimulatedAdNetwork::HeldBehindCard() const {
    // Buttons, PointerDown and Draw all ask this, so a view that is held back also lets the
    // pointer through to the game.
    return heldBehindCard_ && (screen_ == Screen::None || screen_ == Screen::Consent);
}

std::optional<glm::vec2> SimulatedAdNetwork::WindowCenterOf(std::string_view name) const {
    for (const ButtonBox& b : Buttons())
        if (b.name == name) return UnitsToPoint(b.box.Center());
    return std::nullopt;
}

bool SimulatedAdNetwork::PointerDown(glm::vec2 windowPoint) {
    const glm::vec2 at = PointToUnits(windowPoint);
    bool bannerHit = screen_ == Screen::None && VisibleBanner() && BannerBox().Contains(at);
    // A card takes presses anywhere, not just on its buttons, so none reach the game underneath.
    // With no card up, only the banner's own box does.
    pressTaken_ = !HeldBehindCard() && (screen_ != Screen::None || bannerHit);
    pressed_.clear();
    for (const ButtonBox& b : Buttons())
        if (b.box.Contains(at)) pressed_ = b.name;
    return pressTaken_;
}

void SimulatedAdNetwork::PointerUp(glm::vec2 windowPoint) {
    // A release whose press went to the game is not ours.
    if (!pressTaken_) return;
    pressTaken_ = false;
    const glm::vec2 at = PointToUnits(windowPoint);
    std::string name = std::exchange(pressed_, {});
    // The boxes are worked out again, so a press counts only if the same button is still there and
    // the pointer is still on it. If an interstitial comes up while the banner is held, the
    // release does nothing. An empty name matches no button.
    for (const ButtonBox& b : Buttons())
        if (b.name == name && b.box.Contains(at)) return Press(name);
}

void SimulatedAdNetwork::Press(const std::string& name) {
    if (name == "AdClose") return CloseCard();
    if (name == "AdConsentYes") return Answer(ConsentStatus::Consented);
    if (name == "AdConsentNo") return Answer(ConsentStatus::Denied);
    if (name == "AdBanner") host_.log.Info("ads: banner tapped");
}

void SimulatedAdNetwork::CloseCard() {
    // Played to its end but the timer not yet heard this frame: it has still earned its reward.
    if (screen_ == Screen::Rewarded && Now() - screenSince_ >= settings_.rewardedSeconds - 1e-9) PayReward();
    // Cleared before the cover callback, so CoversScreen already says false inside it. A reward
    // paid above went out directly while rewardedClosed is queued, so the game hears of the reward
    // first.
    Screen closed = std::exchange(screen_, Screen::None);
    host_.cover(false);
    std::string unit = screenUnit_;
    // AdClose is offered on the two ad cards alone, so what isn't an interstitial here is a
    // rewarded video.
    if (closed == Screen::Interstitial)
        return After(0, false, [this, unit] { events().interstitialDismissed.Invoke(unit); });
    After(0, false, [this, unit] { events().rewardedClosed.Invoke(unit); });
}

// ---- drawing ----

void SimulatedAdNetwork::DrawText(const std::string& text, glm::vec2 centre, float size, Color color) {
    Graphics& g = host_.graphics;
    TextStyle style;
    // The text is made at its final pixel size and drawn one to one, so it isn't stretched; centre
    // and size come in as game units.
    style.pixelSize = std::max(8, int(std::lround(size * Unit())));
    style.bold = true;
    auto texture = g.text().Get(text, style);
    if (!texture) return;
    glm::vec2 px = centre * Unit();
    float w = float(texture->width()), h = float(texture->height());
    g.painter().DrawTexture(*texture, {0, 0, w, h}, {px.x - w * 0.5f, px.y - h * 0.5f, w, h}, color);
}

void SimulatedAdNetwork::DrawCard(const std::string& title, const std::string& line) {
    Graphics& g = host_.graphics;
    const glm::vec2 screen = ScreenUnits();
    // Fills the whole output, past the safe area too; the network's name below is what is kept
    // clear of the bottom inset.
    g.painter().FillRect({0, 0, g.OutputSize().x, g.OutputSize().y}, kCardColor);
    DrawText(title, screen * 0.5f - glm::vec2(0, 40), 54, Color::White());
    DrawText(line, screen * 0.5f + glm::vec2(0, 40), 30, {0.8f, 0.85f, 1, 1});
    DrawText(settings_.name, {screen.x * 0.5f, screen.y - SafeUnits().bottom - 40}, 22, Color::Grey());
}

void SimulatedAdNetwork::Draw() {
    Graphics& g = host_.graphics;
    if (!g.painter().Ready()) return;
    const float unit = Unit();
    auto toPixels = [unit](const Rect& r) { return Rect{r.x * unit, r.y * unit, r.width * unit, r.height * unit}; };
    // Stays 1 unless ConsentPanel sets it, so it affects the consent card alone.
    float k = 1;
    if (HeldBehindCard()) return;
    if (screen_ == Screen::None && VisibleBanner()) {
        g.painter().FillRect(toPixels(BannerBox()), kBanner);
        DrawText("AD  " + settings_.name, BannerBox().Center(), 22, Color::White());
    } else if (screen_ == Screen::Interstitial) {
        DrawCard("INTERSTITIAL AD", "A word from our sponsors");
    } else if (screen_ == Screen::Rewarded) {
        double left = settings_.rewardedSeconds - (Now() - screenSince_);
        DrawCard("REWARDED VIDEO",
                 left > 0 ? fmt::format("Reward in {}", int(std::ceil(left))) : "Reward earned - close the ad");
    } else if (screen_ == Screen::Consent) {
        g.painter().FillRect({0, 0, g.OutputSize().x, g.OutputSize().y}, kDim);
        const Rect panel = ConsentPanel(k);
        g.painter().FillRect(toPixels(panel), kPanel);
        // 24, not larger: at 26 the bold question all but touches the card's edges.
        DrawText("May our ad partners personalise ads for you?", panel.Center() - glm::vec2(0, 80) * k, 24 * k,
                 kCardColor);
    }
    for (const ButtonBox& b : Buttons()) {
        // Its strip and text are drawn above; it is in the list for the pointer's sake.
        if (b.name == "AdBanner") continue;
        g.painter().FillRect(toPixels(b.box), kButton);
        std::string label = b.name == "AdClose" ? "X" : b.name == "AdConsentYes" ? "YES" : "NO";
        DrawText(label, b.box.Center(), 28 * (b.name == "AdClose" ? 1 : k), Color::White());
    }
}

}  // namespace qt
