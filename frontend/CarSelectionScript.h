#pragma once
// The car selection panel: browse the six cars, see their numbers and prices, buy one with
// the earned cash, and take an owned one into the game.
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/UIText.h"

class SoundManagerScript;
class MainMenuScript;

// The numbers to display are kept as ready text; price stays an int because it is compared with
// the cash and subtracted from it.
struct CarSpecification {
    std::string name;
    std::string power;
    std::string weight;
    std::string damage;
    int price = 0;
};

class CarSelectionScript : public qt::Component {
public:
    qt::Ref<SoundManagerScript> soundManager_Script;
    qt::Ref<MainMenuScript> mainMenuScript;
    qt::Ref<qt::GameObject> carselection_ui;
    std::vector<CarSpecification> carSpecification;
    // Car models, parallel to carSpecification: the same index must mean the same car in both.
    std::vector<qt::Ref<qt::GameObject>> Hammers;
    qt::Ref<qt::GameObject> play_Button;
    qt::Ref<qt::GameObject> buy_Button;
    qt::Ref<qt::GameObject> carPrev_Button;
    qt::Ref<qt::GameObject> carNext_Button;
    qt::Ref<qt::UIText> dollar_text;
    // Copy of the stored cash, taken in InitialValue and renewed by a purchase; PurchaseCar
    // compares prices with it.
    int currentCash = 0;
    int currentCar = 0;
    qt::Ref<qt::GameObject> notEnoughCash_ForCar_Dialog;
    qt::Ref<qt::UIText> power_Text;
    qt::Ref<qt::UIText> weight_Text;
    qt::Ref<qt::UIText> damage_Text;
    qt::Ref<qt::GameObject> buyCar_Dailog;
    qt::Ref<qt::GameObject> lockedImage;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitialValue();
    void ChangeCar_Specification();
    void NextCar();
    void PreviousCar();
    void PressedPlayerButton(int Player);
    void PurchaseCar();
    void Yes_BuyCar_Button();
    void No_BuyCar_Button();
    void DialogBackButton_OnClick();
    void LetsStart();
    void BackButton_OnClick();
    void CarPurchasing_Succussful();
    void UnlockAllCars();
    void RemoveLockImages();

private:
    void Click();
    void OwnershipStep();
    // The game state's car, and the stored choice that the next menu opens on.
    void Choose(int carNo);
    void Tint(const qt::Ref<qt::GameObject>& arrow, qt::Color color);
    void ShowModel(int index, bool shown);
};
