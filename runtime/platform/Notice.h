#pragma once
// A message for the player drawn over every scene, after the ad overlays: news about their save
// in plain words ("title\nline"), each shown once for a few seconds and then faded out; several
// wait their turn. Owned by the Engine, drawn from its render hook; times are unscaled seconds,
// so a paused game still clears it. Main thread only.
#include <deque>
#include <string>
#include <vector>

namespace qt {

class Graphics;

class Notice {
public:
    static constexpr double kShownSeconds = 5.0;
    static constexpr double kFadeSeconds = 1.0;  // the last part of kShownSeconds

    void Show(std::string text) {
        shown_.push_back(text);
        waiting_.push_back(std::move(text));
    }
    // Every message given to Show, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    // The message on screen at `now` ("" when none), and how opaque it is (0 to 1).
    const std::string& Current(double now);
    float Opacity(double now) const;
    void Draw(Graphics& graphics, double now);

private:
    std::deque<std::string> waiting_;
    std::vector<std::string> shown_;
    double shownAt_ = -1;  // when the first waiting message came up; < 0 before it has
    struct Split {
        std::string from, title, line;
        bool hasLine = false;
    } split_;  // the message on screen, its title and its line
};

}  // namespace qt
