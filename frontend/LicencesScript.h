#pragma once
// The licences and notices the game ships with (NOTICES.txt in the asset root), opened from
// the settings in a panel of a few rows that the player scrolls: drag the text, turn the
// wheel, press the arrows or the arrow keys; CLOSE leaves (and the back key, through the menu). The file is read
// when the panel first opens; one that cannot be read says so in the panel and in the log.
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIText.h"

class SoundManagerScript;

class LicencesScript : public qt::Component {
public:
    static constexpr const char* noticesFile = "NOTICES.txt";
    static constexpr int wheelLines = 3;  // per notch

    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<qt::GameObject> licences_UI;  // the panel, hidden until opened
    qt::Ref<qt::RectTransform> textArea;  // where a drag moves the text
    std::vector<qt::Ref<qt::UIText>> rows;  // the lines on show, top to bottom
    qt::Ref<qt::UIText> position_Text;  // how much has been on show, in per cent
    float rowHeight = 22;  // canvas units

    void Licences_Button();
    void Close_Button();
    void PageUp_Button();
    void PageDown_Button();

    void Update() override;

    int Top() const { return top_; }  // the first line on show, from 0
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Moves the text by `lines` (positive: further down), held within it.
    void ScrollBy(int lines);

private:
    void Read();
    void Show();
    void Drag();
    void Click();

    std::vector<std::string> lines_;
    bool read_ = false;
    int top_ = 0;
    bool dragging_ = false;
    float dragFrom_ = 0;  // canvas y of the press
    int dragTop_ = 0;  // the top line when it was pressed
};
