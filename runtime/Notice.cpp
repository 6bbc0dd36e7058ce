/*
 * Shows queued notices one at a time in a panel near the bottom of the window. Draw asks Current
 * for the notice due now, which also drops expired ones and starts the clock of the next, and then
 * draws it with the strength Opacity gives. A negative shownAt_ means that no notice has started
 * its time.
 */
#include "runtime/Notice.h"

#include <algorithm>
#include <cmath>

#include "runtime/Graphics.h"
#include "runtime/Texture.h"

namespace qt {
namespace {

constexpr Color kPanel{0.08f, 0.09f, 0.12f, 0.88f};
constexpr Color kTitle{1.0f, 0.82f, 0.35f, 1};
constexpr Color kLine{0.92f, 0.93f, 0.96f, 1};
constexpr float kWidth = 820, kHeight = 104, kBottomMargin = 28;  // points

Color Faded(Color color, float opacity) { return {color.r, color.g, color.b, color.a * opacity}; }

void DrawLine(Graphics& g, const std::string& text, glm::vec2 centre, int points, bool bold, Color color) {
    const glm::vec2 scale = g.PixelsPerPoint();
    TextStyle style;
    // Text is sized in pixels from the vertical scale, and never below 8.
    style.pixelSize = std::max(8, int(std::lround(float(points) * scale.y)));
    style.bold = bold;
    auto texture = g.text().Get(text, style);
    if (!texture) return;
    const glm::vec2 px = centre * scale;
    const float w = float(texture->width()), h = float(texture->height());
    g.painter().DrawTexture(*texture, {0, 0, w, h}, {px.x - w * 0.5f, px.y - h * 0.5f, w, h}, color);
}

}  // namespace

const std::string& Notice::Current(double now) {
    static const std::string kNone;
    while (!waiting_.empty() && shownAt_ >= 0 && now - shownAt_ >= kShownSeconds) {
        waiting_.pop_front();
        // The next notice starts its time now, so it gets its full turn however late this call
        // comes.
        shownAt_ = waiting_.empty() ? -1 : now;
    }
    if (waiting_.empty()) return kNone;
    if (shownAt_ < 0) shownAt_ = now;
    return waiting_.front();
}

float Notice::Opacity(double now) const {
    if (waiting_.empty() || shownAt_ < 0) return 0;
    // Full strength until the last kFadeSeconds, then a straight fall to 0.
    const double left = kShownSeconds - (now - shownAt_);
    return float(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

void Notice::Draw(Graphics& g, double now) {
    // Runs before the painter check, so notices expire even while nothing can be drawn.
    const std::string& text = Current(now);
    if (text.empty() || !g.painter().Ready()) return;
    const float opacity = Opacity(now);
    const glm::vec2 window = g.WindowSize(), scale = g.PixelsPerPoint();
    // In points: a 1280x720 window puts the box at (230, 588).
    const Rect box{(window.x - kWidth) * 0.5f, window.y - kHeight - kBottomMargin, kWidth, kHeight};
    g.painter().FillRect({box.x * scale.x, box.y * scale.y, box.width * scale.x, box.height * scale.y},
                         Faded(kPanel, opacity));
    // The first newline parts title from detail; without one, the whole text is the title.
    const size_t split = text.find('\n');
    const glm::vec2 centre{window.x * 0.5f, box.y + kHeight * 0.5f};
    DrawLine(g, text.substr(0, split), centre - glm::vec2(0, 20), 30, true, Faded(kTitle, opacity));
    if (split != std::string::npos)
        DrawLine(g, text.substr(split + 1), centre + glm::vec2(0, 22), 22, false, Faded(kLine, opacity));
}

}  // namespace qt
