/*
 * Runs the garage screen: it steps through the cars, shows the model and figures of the current
 * one, and offers either play or buy depending on stored ownership. currentCar is a zero-based
 * index that picks the model, the specification and the ownership key, while the chosen car is
 * kept one higher in GameConstants::carNo and under the selectedCar key. Start must run first,
 * since it loads the saved choice and the cash that the purchase check later compares with.
 * Browsing to an owned car selects it at once; buying goes through a confirm dialog and ends in
 * one store transaction.
 */
#include "frontend/CarSelectionScript.h"

#include "frontend/MainMenuScript.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/engine/Engine.h"
#include "runtime/save/Store.h"
#include "runtime/ui/UIImage.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameCounts.h"
#include "state/PersistentKeys.h"
#include "state/SavedProgress.h"

namespace keys = PersistentKeys;

void CarSelectionScript::Awake() { GameConstants::carNo = 1; }

// The garage opens on the car the player chose last, in this run or an earlier one.
void CarSelectionScript::Start() {
    // Hides the model at the index held before loading, so that two cars are not shown together
    // once the saved one appears.
    ShowModel(currentCar, false);
    currentCar = SavedProgress::ChosenCar(store()) - 1;
    ShowModel(currentCar, true);
    GameConstants::carNo = currentCar + 1;
    InitialValue();
}

void CarSelectionScript::Update() { dollar_text->text = std::to_string(store().GetInt(keys::cash)); }

void CarSelectionScript::Click() { soundManager_Script->PlayAudioClip(Sounds::buttonClick); }

void CarSelectionScript::Tint(const qt::Ref<qt::GameObject>& arrow, qt::Color color) {
    if (auto* image = arrow->GetComponent<qt::UIImage>()) image->color = color;
}

// An index outside Hammers, or an empty slot in it, is ignored, so callers need no check of their
// own.
void CarSelectionScript::ShowModel(int index, bool shown) {
    if (index >= 0 && index < int(Hammers.size()) && Hammers[size_t(index)]) Hammers[size_t(index)]->SetActive(shown);
}

void CarSelectionScript::InitialValue() {
    currentCash = store().GetInt(keys::cash);
    dollar_text->text = std::to_string(currentCash);
    // The car the garage opens on is recorded as owned, which is why play can be shown here
    // without going through OwnershipStep.
    store().SetInt(keys::CarKey(currentCar), 1);
    buy_Button->SetActive(false);
    play_Button->SetActive(true);
    ChangeCar_Specification();
    Tint(carPrev_Button, currentCar == 0 ? qt::Color::Grey() : qt::Color::White());
    Tint(carNext_Button, currentCar == GameCounts::cars - 1 ? qt::Color::Grey() : qt::Color::White());
    if (lockedImage) lockedImage->SetActive(false);
}

// Takes the one-based number: index 2 is chosen as car 3. The store is written only when the
// number differs from the saved one.
void CarSelectionScript::Choose(int carNo) {
    GameConstants::carNo = carNo;
    if (store().GetInt(keys::selectedCar) != carNo) store().SetInt(keys::selectedCar, carNo);
}

void CarSelectionScript::ChangeCar_Specification() {
    const CarSpecification& model = carSpecification[size_t(currentCar)];
    power_Text->text = model.power;
    weight_Text->text = model.weight;
    damage_Text->text = model.damage + "%";
    // The price label is looked up as the buy button's first child, so reordering that button's
    // children stops the price from updating.
    qt::Transform* priceChild = buy_Button->transform().GetChild(0);
    if (priceChild)
        if (auto* price = priceChild->gameObject().GetComponent<qt::UIText>())
            price->text = std::to_string(model.price);
}

// Only a stored value of 1 counts as owned. For an unowned car Choose is not called, so the last
// owned choice stays in force while the player looks around.
void CarSelectionScript::OwnershipStep() {
    if (store().GetInt(keys::CarKey(currentCar)) == 1) {
        play_Button->SetActive(true);
        buy_Button->SetActive(false);
        Choose(currentCar + 1);
    } else {
        play_Button->SetActive(false);
        buy_Button->SetActive(true);
    }
}

void CarSelectionScript::NextCar() {
    Click();
    Tint(carPrev_Button, qt::Color::White());
    // At the last index the step ends here, before any model or choice changes; the click has
    // already sounded.
    if (currentCar > GameCounts::cars - 2) return;
    ShowModel(currentCar, false);
    currentCar += 1;
    ShowModel(currentCar, true);
    if (currentCar == GameCounts::cars - 1) Tint(carNext_Button, qt::Color::Grey());
    ChangeCar_Specification();
    OwnershipStep();
}

void CarSelectionScript::PreviousCar() {
    Click();
    Tint(carNext_Button, qt::Color::White());
    if (currentCar < 1) return;
    ShowModel(currentCar, false);
    currentCar -= 1;
    ShowModel(currentCar, true);
    if (currentCar == 0) Tint(carPrev_Button, qt::Color::Grey());
    ChangeCar_Specification();
    OwnershipStep();
}

void CarSelectionScript::PressedPlayerButton(int Player) {
    Click();
    currentCar = Player;
    log().Info(std::to_string(Player));
    ChangeCar_Specification();
    OwnershipStep();
}

void CarSelectionScript::PurchaseCar() {
    Click();
    const int price = carSpecification[size_t(currentCar)].price;
    log().Info("total Cash: " + std::to_string(currentCash));
    log().Info("current car price: " + std::to_string(price));
    // A price equal to the cash is affordable: 500 against 500 opens the confirm dialog. No money
    // moves until Yes_BuyCar_Button.
    if (price > currentCash)
        notEnoughCash_ForCar_Dialog->SetActive(true);
    else
        buyCar_Dailog->SetActive(true);
}

void CarSelectionScript::Yes_BuyCar_Button() {
    Click();
    CarPurchasing_Succussful();
    buyCar_Dailog->SetActive(false);
}

void CarSelectionScript::No_BuyCar_Button() {
    Click();
    buyCar_Dailog->SetActive(false);
}

void CarSelectionScript::DialogBackButton_OnClick() {
    Click();
    notEnoughCash_ForCar_Dialog->SetActive(false);
}

void CarSelectionScript::LetsStart() {
    Click();
    mainMenuScript->mainMenu_UI->SetActive(true);
    carselection_ui->SetActive(false);
    store().Flush();
}

void CarSelectionScript::BackButton_OnClick() {
    Click();
    mainMenuScript->mainMenu_UI->SetActive(true);
    mainMenuScript->HammerSelection_UI->SetActive(false);
    mainMenuScript->HammerSelection_obj->SetActive(false);
    store().Flush();
}

void CarSelectionScript::CarPurchasing_Succussful() {
    // The car, its price and the choice of it land together: a stop between them must not keep
    // one without the others.
    qt::Store::Transaction purchase(store());
    store().SetInt(keys::CarKey(currentCar), 1);
    play_Button->SetActive(true);
    buy_Button->SetActive(false);
    Choose(currentCar + 1);
    // The price is widened before it is negated, so the negation cannot overflow.
    currentCash =
        SavedProgress::AddCash(currentCash, -static_cast<long long>(carSpecification[size_t(currentCar)].price));
    dollar_text->text = std::to_string(currentCash);
    store().SetInt(keys::cash, currentCash);
    // Has to follow the last SetInt, the cash, so that the new balance is part of the same
    // transaction.
    purchase.Commit();
    soundManager_Script->PlayAudioClip(Sounds::successfullyPurchased);
    if (lockedImage) lockedImage->SetActive(false);
}

void CarSelectionScript::UnlockAllCars() {
    for (int i = 1; i <= 4; ++i) store().SetInt(keys::CarKey(i), 1);
}

void CarSelectionScript::RemoveLockImages() {
    for (int i = 0; i <= 4; ++i) (void)store().GetInt(keys::CarKey(i));
    if (lockedImage) lockedImage->SetActive(false);
}
