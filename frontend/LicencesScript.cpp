/*
 * Shows a long text through a fixed set of row labels. top_ is the index of the line in the first
 * row; buttons, keys, wheel and drag all change it through ScrollBy, which clamps it and has Show
 * rewrite the rows. Read must fill lines_ before the first Show. Closing the panel leaves top_
 * alone, so reopening it shows the same place.
 */
#include "frontend/LicencesScript.h"

#include <algorithm>
#include <cmath>

#include "frontend/SoundManagerScript.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/engine/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "state/ClipNames.h"

void LicencesScript::Licences_Button() {
    Click();
    if (!read_) Read();
    licences_UI->SetActive(true);
    Show();
}

void LicencesScript::Close_Button() {
    Click();
    // Update returns early while the panel is hidden, so Drag would miss the release and carry the
    // old drag into the next opening.
    dragging_ = false;
    licences_UI->SetActive(false);
}

void LicencesScript::PageUp_Button() {
    Click();
    // One line less than a page, so a line of the old page stays on show: with 12 rows the text
    // moves by 11.
    ScrollBy(-static_cast<int>(rows.size()) + 1);
}

void LicencesScript::PageDown_Button() {
    Click();
    ScrollBy(static_cast<int>(rows.size()) - 1);
}

void LicencesScript::ScrollBy(int lines) {
    // The highest top line that still fills the rows: 100 lines in 12 rows give 88. A text shorter
    // than the rows gives 0, which keeps the clamp's bounds in order.
    const int last = std::max(0, LineCount() - static_cast<int>(rows.size()));
    top_ = std::clamp(top_ + lines, 0, last);
    Show();
}

void LicencesScript::Update() {
    if (!licences_UI || !licences_UI->activeInHierarchy()) return;
    qt::Input& input = engine().input();
    if (input.GetKeyDown(qt::Key::Down)) ScrollBy(1);
    if (input.GetKeyDown(qt::Key::Up)) ScrollBy(-1);
    // An axis value of 0.1 rounds to one notch and becomes ScrollBy(-3).
    if (const float wheel = input.GetAxis("Mouse ScrollWheel"); wheel != 0)
        ScrollBy(-static_cast<int>(std::lround(wheel * 10)) * wheelLines);  // away from the reader: back up
    Drag();
}

// The text follows the finger a whole line at a time: up the screen shows what comes after.
void LicencesScript::Drag() {
    qt::Canvas* canvas = textArea ? textArea->canvas() : nullptr;
    if (!canvas) return;
    qt::Input& input = engine().input();
    const glm::vec2 at = canvas->FromWindowPoint(input.PointerPosition());
    // The place of the press decides, not the pointer's present place, which may already have left
    // the area.
    if (input.PointerDown() && textArea->WorldRect().Contains(canvas->FromWindowPoint(input.PointerDownPosition()))) {
        dragging_ = true;
        dragFrom_ = canvas->FromWindowPoint(input.PointerDownPosition()).y;
        dragTop_ = top_;
    }
    if (!dragging_) return;
    // Measured from the press and not from the last frame, so rounding does not add up: 50 units
    // at a row height of 22 make 2 lines.
    const int moved = static_cast<int>(std::lround((at.y - dragFrom_) / rowHeight));
    if (dragTop_ + moved != top_) ScrollBy(dragTop_ + moved - top_);
    // Checked after the move, so the movement of the releasing frame still counts.
    if (!input.PointerHeld()) dragging_ = false;
}

void LicencesScript::Read() {
    // Set before the read, so a failed one is not tried again and its message stays in lines_.
    read_ = true;
    std::string error;
    std::optional<std::string> text = qt::Assets::ReadText(noticesFile, error);
    if (!text) {
        const std::string path = qt::Assets::PathOf(noticesFile);
        log().Warning("licences: " + qt::Quoted(path) + " " + error);
        lines_ = {"The licences could not be read:", path + " " + error + "."};
        return;
    }
    std::size_t from = 0;
    while (from < text->size()) {
        // With no newline left, find returns npos and min turns it into the text's size, so an
        // unterminated last line is kept.
        std::size_t end = std::min(text->find('\n', from), text->size());
        std::string line = text->substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::replace(line.begin(), line.end(), '\t', ' ');
        lines_.push_back(std::move(line));
        from = end + 1;
    }
}

void LicencesScript::Show() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t line = static_cast<std::size_t>(top_) + i;
        if (rows[i]) rows[i]->text = line < lines_.size() ? lines_[line] : "";
    }
    if (position_Text) {
        // Counts up to the last row on show: 200 lines in 12 rows read 6% at the top and 100% at
        // the end. An empty text reads 100%.
        const int last = std::min(LineCount(), top_ + static_cast<int>(rows.size()));
        position_Text->text = std::to_string(LineCount() ? 100 * last / LineCount() : 100) + "%";  // read so far
    }
}

void LicencesScript::Click() {
    if (soundManager_Script) soundManager_Script->PlayAudioClip(Sounds::buttonClick);
}
