/*
 * Turns a queue of messages into one panel on screen at a time. Draw asks Current for the message
 * due now, which drops the one whose time is up and starts the clock of the next, then asks
 * Opacity how far it has faded. Both read the same start time, so Opacity means something only
 * after Current has run for the same moment.
 */
#include "runtime/platform/Notice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/render/Graphics.h"
#include "runtime/render/Texture.h"

namespace qt {
namespace {

constexpr Color kPanel{0.08f, 0.09f, 0.12f, 0.88f};
constexpr Color kTitle{1.0f, 0.82f, 0.35f, 1};
constexpr Color kLine{0.92f, 0.93f, 0.96f, 1};
constexpr float kMaxWidth = 900, kPad = 14, kBottomMargin = 16;  // points

Color Faded(Color color, float opacity) { return {color.r, color.g, color.b, color.a * opacity}; }

// The size is given in points and turned into pixels, never below 8, while the wrap width must
// already be in pixels.
std::shared_ptr<Texture> Line(Graphics& g, const std::string& text, int points, bool bold, float wrapPixels) {
    TextStyle style;
    style.pixelSize = std::max(8, int(std::lround(float(points) * g.PixelsPerPoint().y)));
    style.bold = bold;
    style.wrapWidth = int(wrapPixels);
    style.align = 1;
    return g.text().Get(text, style);
}

}  // namespace

const std::string& Notice::Current(double now) {
    static const std::string kNone;
    // The next message starts its clock at now, not at the moment the last one ran out, so after a
    // long gap one call drops one message and the next still gets its full time.
    while (!waiting_.empty() && shownAt_ >= 0 && now - shownAt_ >= kShownSeconds) {
        waiting_.pop_front();
        shownAt_ = waiting_.empty() ? -1 : now;
    }
    if (waiting_.empty()) return kNone;
    if (shownAt_ < 0) shownAt_ = now;
    return waiting_.front();
}

float Notice::Opacity(double now) const {
    if (waiting_.empty() || shownAt_ < 0) return 0;
    // With 5 seconds shown and 1 of fade, an age of 3 leaves 2, clamped to 1; an age of 4.6 leaves
    // 0.4, which is the opacity.
    const double left = kShownSeconds - (now - shownAt_);
    return float(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

// A panel at the bottom centre, as wide as its text, the line wrapped to fit the window.
void Notice::Draw(Graphics& g, double now) {
    // Asked before the painter check, so messages still run out while nothing can be drawn.
    const std::string& text = Current(now);
    if (text.empty() || !g.painter().Ready()) return;
    const float opacity = Opacity(now);
    const glm::vec2 scale = g.PixelsPerPoint(), output = g.OutputSize();
    const float pad = kPad * scale.y, wrap = std::min(kMaxWidth * scale.x, output.x) - 2 * pad;
    if (text != split_.from) {  // split once, not in every frame it is drawn
        // Without a newline, at is npos and substr(0, npos) takes the whole text as the title.
        const size_t at = text.find('\n');
        split_ = {text, text.substr(0, at), at == std::string::npos ? "" : text.substr(at + 1),
                  at != std::string::npos};
    }
    auto title = Line(g, split_.title, 26, true, wrap);
    auto line = split_.hasLine ? Line(g, split_.line, 20, false, wrap) : nullptr;
    if (!title) return;
    const glm::vec2 titleSize{float(title->width()), float(title->height())};
    const glm::vec2 lineSize = line ? glm::vec2(float(line->width()), float(line->height())) : glm::vec2(0);
    const float width = std::max(titleSize.x, lineSize.x) + 2 * pad, height = titleSize.y + lineSize.y + 2 * pad;
    const Rect box{(output.x - width) * 0.5f, output.y - height - kBottomMargin * scale.y, width, height};
    g.painter().FillRect(box, Faded(kPanel, opacity));
    const float centre = output.x * 0.5f;
    g.painter().DrawTexture(*title, {0, 0, titleSize.x, titleSize.y},
                            {centre - titleSize.x * 0.5f, box.y + pad, titleSize.x, titleSize.y},
                            Faded(kTitle, opacity));
    if (line)
        g.painter().DrawTexture(*line, {0, 0, lineSize.x, lineSize.y},
                                {centre - lineSize.x * 0.5f, box.y + pad + titleSize.y, lineSize.x, lineSize.y},
                                Faded(kLine, opacity));
}

}  // namespace qt
