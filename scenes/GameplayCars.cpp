/*
 * Assembles a car as a tree of objects: the hull is the root, with the body picture, a trigger
 * area, two wheels and the slingshot beneath it. Each wheel has a body of its own, tied to the
 * hull by a joint that sits on the car. BuildCar returns the root together with the slingshot's
 * parts, and LoadFirstStone later uses those parts to hang a stone on the anchor body, so it must
 * run after BuildCar.
 */
#include "scenes/GameplayCars.h"

#include <algorithm>

#include <fmt/format.h>

#include "gameplay/CarControllerScript.h"
#include "gameplay/SlingShotScript.h"
#include "gameplay/WheelsScript.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/PolygonCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/SpringJoint2D.h"
#include "runtime/physics/WheelJoint2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "scenes/GameplayTemplates.h"
#include "state/Tags.h"

using templates::SizedSprite;

namespace {

// Adds a sprite as a child object, so `at` is relative to the parent and the picture moves with
// it. The layer is the foreground; a caller that needs another changes it on the returned
// renderer, as CarLook does.
qt::SpriteRenderer* Look(qt::GameObject* parent, const std::string& name, const std::string& sprite, float width,
                         glm::vec2 at, int order) {
    qt::GameObject* o = parent->scene().CreateObject(name, parent);
    o->transform().SetLocalPosition({at, 0});
    auto* r = o->AddComponent<qt::SpriteRenderer>();
    r->sprite = SizedSprite(parent->scene(), sprite, width);
    r->sortingLayerName = templates::kForeground;
    r->sortingOrder = order;
    return r;
}

qt::SpriteRenderer* CarLook(qt::GameObject* parent, const std::string& name, const std::string& sprite, float width,
                            int order) {
    qt::SpriteRenderer* r = Look(parent, name, sprite, width, {0, 0}, order);
    r->sortingLayerName = templates::kMiddle;  // under the slingshot's bands, over the road
    return r;
}

// The car must already have its Rigidbody2D, since the joint is added to the car and connects to
// the wheel's body. The joint's anchor is the same point as the wheel's local position, so the
// suspension starts with the wheel in its place, and the upright axis lets it travel up and down.
WheelsScript* BuildWheel(qt::GameObject* car, const char* name, const CarSpec& model, glm::vec2 at) {
    qt::Scene& scene = car->scene();
    qt::GameObject* wheel = scene.CreateObject(name, car);
    wheel->tag = Tags::Cars;
    wheel->transform().SetLocalPosition({at, 0});
    auto* body = wheel->AddComponent<qt::Rigidbody2D>();
    body->SetAngularDrag(0.05f);
    auto* circle = wheel->AddComponent<qt::CircleCollider2D>(model.wheels.radius);
    circle->SetFriction(1.2f);
    // Mass divided by the circle's area, so that the collider's weight comes out as the model's
    // wheel mass. With mass 2 and radius 0.5 the area is about 0.785 and the density about 2.55.
    // The radius must not be zero.
    circle->SetDensity(model.wheels.mass / (3.14159f * model.wheels.radius * model.wheels.radius));
    circle->SetCollisionGroup(templates::kCarGroup);
    auto* look = wheel->AddComponent<qt::SpriteRenderer>();
    // A little over the diameter, 2 times the radius, so the drawn tyre reaches 2.5% past the
    // collider and no gap shows at the road.
    look->sprite = SizedSprite(scene, model.wheels.sprite, model.wheels.radius * 2.05f);
    look->sortingLayerName = templates::kMiddle;
    look->sortingOrder = 21;
    auto* joint = car->AddComponent<qt::WheelJoint2D>();
    joint->SetConnectedBody(body);
    joint->SetAnchor(at);
    joint->SetAxis({0, 1});
    joint->SetFrequency(model.wheels.suspensionHz);
    joint->SetDampingRatio(model.wheels.suspensionDamping);
    return wheel->AddComponent<WheelsScript>();
}

// Positions from the slingshot art: the base sits on the roof at the anchor, the posts stand
// in it, and the bands hang from the prong tips.
StonesData BuildSlingshot(qt::GameObject* car, const CarSpec& model) {
    qt::Scene& scene = car->scene();
    qt::GameObject* sling = scene.CreateObject("Slingshot", car);
    sling->transform().SetLocalPosition({model.slingshot, 0});
    Look(sling, "PostBack", "slingshot/post_back.svg", 0.36f, {0, 0.54f}, -1);
    Look(sling, "PostFront", "slingshot/post_front.svg", 0.36f, {0, 0.54f}, 4);
    Look(sling, "Base", "slingshot/base.svg", 0.44f, {0, 0.105f}, 5);
    // Each band has two points and narrows from 0.08 to 0.06. No positions are set here; the
    // renderers go to the stone's SlingShotScript through StonesData.
    auto band = [&](const char* name, glm::vec2 at) {
        qt::GameObject* o = scene.CreateObject(name, sling);
        o->transform().SetLocalPosition({at, 0});
        auto* line = o->AddComponent<qt::LineRenderer>();
        line->SetPositionCount(2);
        line->startWidth = 0.08f;
        line->endWidth = 0.06f;
        line->SetColor({0.45f, 0.2f, 0.12f, 1});
        return line;
    };
    StonesData data;
    data.name = model.name;
    data.backLineRenderer = band("BandBack", {0.11f, 0.85f});
    data.frontLineRenderer = band("BandFront", {-0.11f, 0.85f});
    // The back band's object doubles as the anchor of the stone's spring. Being kinematic, its
    // body is not dragged along by the pull of the spring. LoadFirstStone looks this body up, so
    // it has to be here before a stone is loaded.
    data.backLineRenderer->gameObject().AddComponent<qt::Rigidbody2D>()->SetKinematic(true);
    // The holder is a child of the back band, so a stone at its local zero sits exactly on the
    // anchor.
    qt::GameObject* holder = scene.CreateObject("StoneHolder", &data.backLineRenderer->gameObject());
    data.parent = holder;
    return data;
}

}  // namespace

BuiltCar BuildCar(qt::Scene& scene, int index, const CarSpec& model, glm::vec2 start) {
    BuiltCar built;
    qt::GameObject* car = scene.CreateObject(fmt::format("Car {}", index + 1));
    car->SetActive(false);
    car->tag = Tags::Cars;
    // On its wheels from the first frame: the car rests on the road, it does not drop onto it.
    float rest = model.wheels.radius - std::min(model.wheels.back.y, model.wheels.front.y) - 0.04f;
    // With radius 0.4 and the lower wheel centre at -0.3, rest is 0.4 + 0.3 - 0.04 = 0.66. That
    // wheel's centre is then 0.36 above the start height and its rim 0.04 below it, a slight
    // overlap that gives contact at once.
    car->transform().SetPosition({start.x, start.y + rest, 0});
    auto* body = car->AddComponent<qt::Rigidbody2D>();
    body->SetAngularDrag(0.5f);
    auto* hull = car->AddComponent<qt::PolygonCollider2D>(model.hull);
    hull->SetCollisionGroup(templates::kCarGroup);
    hull->SetFriction(0.3f);
    CarLook(car, "Body", model.bodySprite, model.bodySize.x, 20);
    qt::GameObject* nearBy = scene.CreateObject("NearBy", car);
    // A trigger larger than the body, 1.25 times its width and 2.2 times its height, so it notices
    // things near the car without pushing them.
    auto* area = nearBy->AddComponent<qt::BoxCollider2D>(glm::vec2(model.bodySize.x * 1.25f, model.bodySize.y * 2.2f));
    area->SetTrigger(true);
    area->SetOffset({0.25f, 0.2f});
    area->SetCollisionGroup(templates::kCarGroup);
    auto* controller = car->AddComponent<CarControllerScript>();
    controller->torque = model.torque;
    controller->force = model.force;
    controller->maxVelocity = model.maxVelocity;
    controller->frontWheel = BuildWheel(car, "FrontWheel", model, model.wheels.front);
    controller->backWheel = BuildWheel(car, "BackWheel", model, model.wheels.back);
    body->SetMass(model.mass);
    built.slingshot = BuildSlingshot(car, model);
    built.root = car;
    return built;
}

// The template must bring a SlingShotScript and a SpringJoint2D, as both are used without a check.
// The stone becomes a child of the holder, then gets the manager, both bands and the anchor body.
// The script and the spring are given the same anchor, so the point it is pulled from and the
// point it is held to agree.
void LoadFirstStone(qt::Scene& scene, const StonesData& slingshot, StoneManager& manager,
                    const qt::ObjectTemplate& stone) {
    qt::GameObject* o = scene.Instantiate(stone, slingshot.parent.Get());
    o->transform().SetLocalPosition(glm::vec3(0));
    auto* sling = o->GetComponent<SlingShotScript>();
    sling->stoneManager = &manager;
    sling->catapultLineBack = slingshot.backLineRenderer;
    sling->catapultLineFront = slingshot.frontLineRenderer;
    auto* anchor = slingshot.backLineRenderer->GetComponent<qt::Rigidbody2D>();
    o->GetComponent<qt::SpringJoint2D>()->SetConnectedBody(anchor);
    sling->catapult = &anchor->gameObject();
}
