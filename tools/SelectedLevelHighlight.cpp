/*
 * Reads the selection after the frame's updates, then moves the marker and rewrites the text.
 */
#include "tools/SelectedLevelHighlight.h"

#include "frontend/LevelSelectionScript.h"
#include "runtime/ui/RectTransform.h"

void SelectedLevelHighlight::LateUpdate() {
    const int level = levelSelection->currentLevelNumber;
    // Levels count from 1; outside the list, marker and text stay as they were.
    if (level < 1 || level > int(levelButtons.size())) return;
    auto* tile = levelButtons[size_t(level - 1)]->GetComponent<qt::RectTransform>();
    marker->GetComponent<qt::RectTransform>()->SetWorldPosition(tile->WorldPosition());
    startText->text = "LEVEL " + std::to_string(level);
}
