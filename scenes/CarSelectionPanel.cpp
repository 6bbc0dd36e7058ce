// The garage (car selection) panel of the menu scene: the showcase of the six cars, their
// numbers, the cash, Play or Buy, and the purchase and not-enough-cash dialogs.
#include <fmt/format.h>

#include "frontend/CarSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SoundManagerScript.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/UIWorldView.h"
#include "scenes/Bind.h"
#include "scenes/CameraRig.h"
#include "scenes/GameplayTemplates.h"
#include "scenes/MenuPanels.h"
#include "scenes/UiKit.h"
#include "tools/ShowcaseTurntable.h"

using ui::At;
using ui::Fill;
using Align = qt::UIText::Alignment;

namespace {

constexpr float kUnitsPerMetre = 155;  // canvas units per metre of car in the showcase view
constexpr glm::vec2 kShowcase{-200, -10};
constexpr glm::vec2 kShowcaseSize{600, 420};
constexpr float kArrowGap = 290;  // showcase centre to each arrow
constexpr float kStatsX = 345;  // the stats card's centre; the next arrow keeps clear of its left edge
// The showcase world sits far below the menu camera's view, seen only through its window.
constexpr glm::vec3 kStageAt{0, -1000, 0};
// Shared by the rig's position, the orbit's starting distance and the camera size worked out from
// it. Changing it here keeps the three in step, so the car still starts at kUnitsPerMetre.
constexpr float kOrbitDistance = 2;

qt::SpriteRenderer* Look(qt::GameObject* model, const char* name, const std::string& sprite, float width, glm::vec2 at,
                         int order) {
    qt::GameObject* o = model->scene().CreateObject(name, model);
    o->transform().SetLocalPosition({at, 0});
    auto* r = o->AddComponent<qt::SpriteRenderer>();
    r->sprite = templates::SizedSprite(model->scene(), sprite, width);
    r->sortingOrder = order;
    return r;
}

// One car of the showcase as world sprites, in metres: a shadow, the body and both wheels.
qt::GameObject* CarModel(qt::GameObject* stage, int index, const CarSpec& car) {
    qt::GameObject* model = stage->scene().CreateObject(fmt::format("Hammer {}", index + 1), stage);
    // The lowest point of the back wheel, measured from the body's centre: a wheel centre at -0.3
    // with radius 0.25 puts the ground at -0.55, and the shadow is centred there.
    const float groundY = car.wheels.back.y - car.wheels.radius;
    const float shadow = car.bodySize.x * 1.1f;
    qt::SpriteRenderer* under = Look(model, "Shadow", "fx/particle_soft.svg", shadow, {0, groundY}, 0);
    under->color = {0, 0, 0, 0.45f};
    // The sprite's height grows with its width, and dividing by that width cancels the growth, so
    // long and short cars get shadows of the same thickness. A body 2 metres long has a shadow 2.2
    // wide and a vertical scale of 0.23 / 2.2, about 0.105.
    under->transform().SetLocalScale({1, 0.23f / shadow, 1});  // a flat soft ellipse
    Look(model, "Body", car.bodySprite, car.bodySize.x, {0, 0}, 1);
    // Both wheels carry the same name, so a lookup by name cannot tell them apart. The picture is
    // 2.05 radii wide, slightly more than the diameter: radius 0.2 gives 0.41.
    for (glm::vec2 at : {car.wheels.back, car.wheels.front})
        Look(model, "Wheel", car.wheels.sprite, car.wheels.radius * 2.05f, at, 2);
    return model;
}

// Over the showcase, under the car's name: the car the player drives now.
qt::GameObject* InUseBadge(qt::GameObject& window) {
    // Placed from the window's centre, just below the car's name, and returned as an object so the
    // turntable can be given the whole plate with its text.
    qt::UIImage* plate = ui::Image(&window, "InUseBadge", At({0.5f, 0.5f}, {0, 128}, {170, 46}), "ui/button_green.svg");
    ui::Label(&plate->gameObject(), "InUseText", Fill(4), "IN USE", 24)->outline = true;
    return &plate->gameObject();
}

// The car stands in front of a camera that orbits it; the flat window shows the car side-on,
// alive on its springs, with the orbit's pitch and distance (drags and the wheel).
void BuildShowcaseRig(qt::GameObject* showcase, qt::GameObject* stage, qt::UIText* name,
                      const std::vector<CarSpec>& cars, qt::UIWorldView& window) {
    qt::Scene& scene = showcase->scene();
    qt::GameObject* rig = scene.CreateObject("ShowcaseRig", showcase);
    rig->transform().SetLocalPosition(kStageAt + glm::vec3(0, 0, -kOrbitDistance));
    OrbitCamera* orbit = AddOrbit(rig, stage, 0.8f, kOrbitDistance);
    orbit->distanceMin = 1.5f;
    qt::GameObject* camera = scene.CreateObject("ShowcaseCamera", showcase);
    camera->transform().SetLocalPosition(kStageAt);
    auto* view = camera->AddComponent<qt::Camera>();
    AddDragLook(camera, 25);
    auto* turntable = showcase->AddComponent<ShowcaseTurntable>();
    turntable->orbit = orbit;
    turntable->stage = stage;
    turntable->view = view;
    turntable->nameText = name;
    for (const CarSpec& car : cars) {
        turntable->carNames.push_back(car.name);
        turntable->wheelRadii.push_back(car.wheels.radius);
    }
    turntable->inUseBadge = InUseBadge(name->transform().Parent()->gameObject());
    turntable->sizePerDistance = kShowcaseSize.y / 2 / kUnitsPerMetre / kOrbitDistance;
    view->orthographicSize = kOrbitDistance * turntable->sizePerDistance;
    window.camera = view;
    window.world = showcase;
}

// The window in the panel and the world it looks at; the world is a child of the panel too,
// so it is hidden with it.
qt::GameObject* BuildShowcase(qt::GameObject* panel, CarSelectionScript& garage, const std::vector<CarSpec>& cars) {
    // Builds the flat window first, then the world, and joins them at the end. The models are
    // parented to the stage, so whatever turns or moves the stage takes all the cars with it.
    qt::GameObject* frame = ui::Node(panel, "ShowcaseWindow", At({0.5f, 0.5f}, kShowcase, kShowcaseSize));
    auto* window = frame->AddComponent<qt::UIWorldView>();
    qt::UIText* name = ui::Label(frame, "CarName", At({0.5f, 0.5f}, {0, 175}, {560, 60}), "", 40, ui::palette::cream);
    name->outline = true;
    qt::GameObject* showcase = panel->scene().CreateObject("CarShowcase", panel);
    qt::GameObject* stage = panel->scene().CreateObject("ShowcaseStage", showcase);
    stage->transform().SetLocalPosition(kStageAt);
    for (size_t i = 0; i < cars.size(); ++i) {
        qt::GameObject* model = CarModel(stage, int(i), cars[i]);
        model->SetActive(int(i) == garage.currentCar);  // the script only switches models when browsing
        // Pushed in the order of the cars, so Hammers[i] is the model of cars[i]. The test above
        // relies on the same numbering, counted from 0.
        garage.Hammers.emplace_back(model);
    }
    BuildShowcaseRig(showcase, stage, name, cars, *window);
    return showcase;
}

// The value's right edge leaves room for its unit; a value without one reaches further right.
qt::UIText* StatRow(qt::GameObject* panel, float y, const std::string& caption, const std::string& unit) {
    ui::Label(panel, caption + "Caption", At({0.5f, 0.5f}, {-60, y}, {200, 50}), caption, 28, ui::palette::panelText,
              Align::MiddleLeft);
    const float right = unit.empty() ? 100 : 70;
    qt::UIText* value = ui::Label(panel, caption + "Value", At({0.5f, 0.5f}, {right, y}, {120, 50}), "", 32,
                                  ui::palette::panelText, Align::MiddleRight);
    ui::Label(panel, caption + "Unit", At({0.5f, 0.5f}, {160, y}, {60, 50}), unit, 22, ui::palette::panelText,
              Align::MiddleLeft);
    return value;
}

void BuildStats(qt::GameObject* panel, CarSelectionScript& garage) {
    qt::GameObject* stats =
        &ui::Image(panel, "StatsPanel", At({0.5f, 0.5f}, {kStatsX, 40}, {380, 290}), "ui/panel.svg")->gameObject();
    garage.power_Text = StatRow(stats, 70, "POWER", "hp");
    garage.weight_Text = StatRow(stats, 0, "WEIGHT", "kg");
    garage.damage_Text = StatRow(stats, -70, "DAMAGE", "");
}

void BuildTopBar(qt::GameObject* panel, CarSelectionScript& garage) {
    ui::ClearOfBanner(ui::IconButton(panel, "CarBackButton", At({0, 1}, {70, -66}, {96, 96}),
                                     "ui/button_round_orange.svg", "ui/icon_home.svg",
                                     Bind(&garage, &CarSelectionScript::BackButton_OnClick)));
    ui::TitleRibbon(panel, "GARAGE", 480, -62, 42);
    // Wide enough for six digits at full size; longer cash shrinks to fit (UIText::bestFit).
    qt::GameObject* cash =
        &ui::Image(panel, "CashPlate", At({1, 1}, {-170, -62}, {280, 84}), "ui/button_grey.svg")->gameObject();
    ui::Image(cash, "CashIcon", At({0, 0.5f}, {46, 4}, {58, 58}), "ui/icon_cash.svg", {0.45f, 0.85f, 0.4f, 1});
    garage.dollar_text = ui::Label(cash, "CashText", At({0, 0.5f}, {168, 4}, {180, 60}), "0", 36, ui::palette::gold,
                                   Align::MiddleCenter);
    garage.dollar_text->outline = true;
}

// Play for an owned car, Buy (with the price on its first child) for the others, in one place.
void BuildActions(qt::GameObject* panel, CarSelectionScript& garage) {
    const ui::Place place = At({0.5f, 0.5f}, {kStatsX, -175}, {320, 100});
    garage.play_Button = &ui::MakeButton(panel, "CarPlayButton", place, "ui/button_green.svg", "PLAY",
                                         Bind(&garage, &CarSelectionScript::LetsStart), 44)
                              ->gameObject();
    qt::GameObject* buy = &ui::MakeButton(panel, "CarBuyButton", place, "ui/button_orange.svg", "",
                                          Bind(&garage, &CarSelectionScript::PurchaseCar))
                               ->gameObject();
    qt::UIText* price =
        ui::Label(buy, "Price", At({0, 0.5f}, {254, 4}, {120, 60}), "0", 34, ui::palette::cream, Align::MiddleLeft);
    price->outline = true;
    ui::Image(buy, "LockIcon", At({0, 0.5f}, {42, 4}, {44, 44}), "ui/icon_lock.svg");
    ui::Label(buy, "BuyCaption", At({0, 0.5f}, {104, 4}, {80, 50}), "BUY", 32)->outline = true;
    ui::Image(buy, "CashIcon", At({0, 0.5f}, {170, 4}, {48, 48}), "ui/icon_cash.svg");
    garage.buy_Button = buy;
    garage.carPrev_Button =
        &ui::IconButton(panel, "CarPrevButton", At({0.5f, 0.5f}, {kShowcase.x - kArrowGap, kShowcase.y}, {92, 92}),
                        "ui/button_round_blue.svg", "ui/icon_prev.svg", Bind(&garage, &CarSelectionScript::PreviousCar))
             ->gameObject();
    garage.carNext_Button =
        &ui::IconButton(panel, "CarNextButton", At({0.5f, 0.5f}, {kShowcase.x + kArrowGap, kShowcase.y}, {92, 92}),
                        "ui/button_round_blue.svg", "ui/icon_next.svg", Bind(&garage, &CarSelectionScript::NextCar))
             ->gameObject();
}

qt::GameObject* TextDialog(qt::GameObject* panel, const std::string& name, const std::string& title,
                           const std::string& text, const std::string& icon) {
    qt::GameObject* dialog = ui::Dialog(panel, name, title, {660, 400});
    qt::GameObject* inside = ui::DialogPanel(dialog);
    ui::Image(inside, "DialogIcon", At({0.5f, 0.5f}, {0, 70}, {76, 76}), icon, {0.3f, 0.6f, 0.3f, 1});
    ui::Label(inside, "DialogText", At({0.5f, 0.5f}, {0, -15}, {500, 80}), text, 28, ui::palette::panelText);
    return dialog;
}

void BuildDialogs(qt::GameObject* panel, CarSelectionScript& garage) {
    garage.buyCar_Dailog =
        TextDialog(panel, "BuyCarDialog", "BUY THIS CAR?", "It will be yours for every level.", "ui/icon_car.svg");
    qt::GameObject* buy = ui::DialogPanel(garage.buyCar_Dailog.Get());
    ui::MakeButton(buy, "BuyYesButton", At({0.5f, 0}, {-125, 72}, {220, 88}), "ui/button_green.svg", "YES",
                   Bind(&garage, &CarSelectionScript::Yes_BuyCar_Button));
    ui::MakeButton(buy, "BuyNoButton", At({0.5f, 0}, {125, 72}, {220, 88}), "ui/button_grey.svg", "NO",
                   Bind(&garage, &CarSelectionScript::No_BuyCar_Button));
    garage.notEnoughCash_ForCar_Dialog =
        TextDialog(panel, "NotEnoughCashDialog", "NOT ENOUGH CASH", "Clear more levels to earn the cash for this car.",
                   "ui/icon_cash.svg");
    qt::GameObject* broke = ui::DialogPanel(garage.notEnoughCash_ForCar_Dialog.Get());
    ui::MakeButton(broke, "NoCashBackButton", At({0.5f, 0}, {0, 72}, {240, 88}), "ui/button_orange.svg", "BACK",
                   Bind(&garage, &CarSelectionScript::DialogBackButton_OnClick));
}

}  // namespace

CarSelectionScript* BuildCarSelectionPanel(qt::GameObject* canvas, MainMenuScript& menu, SoundManagerScript& sound,
                                           const std::vector<CarSpec>& cars) {
    qt::GameObject* panel = ui::SafePanel(canvas, "CarSelectionPanel");
    // Beside the panel: the chosen car and the first car's ownership are set when the menu
    // scene is created, whether or not the player opens the garage.
    auto* garage = canvas->scene().CreateObject("CarSelection")->AddComponent<CarSelectionScript>();
    garage->soundManager_Script = &sound;
    garage->mainMenuScript = &menu;
    garage->carselection_ui = panel;
    for (const CarSpec& car : cars)
        garage->carSpecification.push_back({car.name, car.power, car.weight, car.damage, car.price});
    ui::Backdrop(panel, "GarageBackground", "ui/menu_background_dusk.svg");
    ui::Solid(panel, "GarageShade", Fill(), {0.1f, 0.05f, 0.1f, 0.25f});
    BuildTopBar(panel, *garage);
    menu.HammerSelection_obj = BuildShowcase(panel, *garage, cars);
    BuildStats(panel, *garage);
    BuildActions(panel, *garage);
    BuildDialogs(panel, *garage);
    ui::CurtainIn(panel);
    menu.HammerSelection_UI = panel;
    panel->SetActive(false);
    return garage;
}
