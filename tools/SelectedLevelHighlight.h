#pragma once
// Shows which level Start will play: a marker follows the selected level's tile (also while
// the strip slides) and the Start button names the level. Presentation only; it reads the
// level selection and changes nothing in it.
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/UIText.h"

class LevelSelectionScript;

class SelectedLevelHighlight : public qt::Component {
public:
    qt::Ref<LevelSelectionScript> levelSelection;
    std::vector<qt::Ref<qt::GameObject>> levelButtons;  // level n at index n - 1
    qt::Ref<qt::GameObject> marker;
    qt::Ref<qt::UIText> startText;

    void LateUpdate() override;
};
