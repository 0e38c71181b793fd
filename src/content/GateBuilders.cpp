// Gates with their prices and paths, and jump pads.
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/ElementParts.h"
#include "course/JumpController.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/SpriteFactory.h"

using namespace ElementParts;

namespace CourseElements {

namespace {
constexpr float GateWidth = 2.6f;
constexpr float GateHeight = 3.2f;

Color GateColour(SplineGateController::GateTypes type) {
    using T = SplineGateController::GateTypes;
    switch (type) {
    case T::Money:
        return {1.0f, 0.78f, 0.1f};
    case T::Bonus:
        return {0.2f, 0.85f, 0.4f};
    case T::Challange:
        return {0.95f, 0.35f, 0.15f};
    case T::Booster:
        return {0.25f, 0.6f, 1.0f};
    }
    // Reached for a value outside the four listed types. With no default in the switch, a compiler
    // can still warn when a new type is added without a colour.
    return Color::White();
}
} // namespace

// Returns the gate, which is a child of the path object. Moving or destroying the returned object
// alone leaves the lane and the spline behind.
GameObject* AddGate(float z, float cost, SplineGateController::GateTypes type, float pathLength, float x) {
    // The path the runner rides after paying: from the gate straight on, shown as a lane on the road.
    GameObject* path = GameObject::New("GatePath");
    path->transform()->SetPosition(Vector3(x, 0.0f, z));
    // Start, middle and end of a straight line, given with the gate's own x and z and not as
    // offsets from the path object. For z 100 and length 20 they lie at z 100, 110 and 120.
    path->AddComponent<SplineComputer>()->SetPoints(
        {Vector3(x, 0.0f, z), Vector3(x, 0.0f, z + pathLength * 0.5f), Vector3(x, 0.0f, z + pathLength)});
    // Set forward by half its length so that it begins at the gate, and raised by 0.015 so that it
    // does not flicker against the road. The colour is scaled to 85 percent and 0.15 is added,
    // which pales it: Money's green of 0.78 becomes 0.813.
    MeshChild("PathLane", path->transform(), MeshFactory::Plane(GateWidth - 0.4f, pathLength),
              Material::Create("Gate Lane", Material::Shader::Unlit,
                               GateColour(type) * 0.85f + Color(0.15f, 0.15f, 0.15f, 0.15f)),
              Vector3(0.0f, 0.015f, pathLength * 0.5f));

    GameObject* gate =
        MeshChild("Gate", path->transform(), MeshFactory::Gate(GateWidth, GateHeight, 0.3f, 0.3f),
                  Material::Create("Gate Frame", Material::Shader::Lit, GateColour(type)));
    // A tinted door in the opening.
    MeshChild("Door", gate->transform(), MeshFactory::Quad(GateWidth, GateHeight),
              Material::Create("Gate Door", Material::Shader::Transparent, {0.6f, 0.9f, 1.0f, 0.25f}),
              Vector3(0.0f, GateHeight * 0.5f, 0.0f));
    // The price, big and bold above the beam, beside a coin.
    TextMesh* price = Label("Cost", gate->transform(), Vector3(0.35f, GateHeight + 0.95f, 0.0f), 1.6f);
    GameObject* coin = GameObject::New("Money", gate->transform());
    coin->transform()->SetLocalPosition(Vector3(-1.0f, GateHeight + 0.95f, 0.0f));
    auto* sprite = coin->AddComponent<SpriteRenderer>();
    sprite->SetSprite(SpriteFactory::Coin(128)->texture());
    sprite->SetSize(Vector2(1.0f, 1.0f));
    BoxTrigger(gate, Vector3(GateWidth, GateHeight, 1.0f), Vector3(0.0f, GateHeight * 0.5f, 0.0f));

    auto* controller = gate->AddComponent<SplineGateController>();
    // The price label gets no text here; the controller receives the amount together with the
    // label and the coin sprite.
    controller->_cost = cost;
    controller->_gateType = type;
    controller->_costText = price;
    controller->_moneySprite = sprite;
    return gate;
}

GameObject* AddJumpPad(const Vector3& position, const Vector3& jumpOffset) {
    GameObject* pad = GameObject::New("JumpPad");
    pad->transform()->SetPosition(position);
    GameObject* ramp = MeshChild("Ramp", pad->transform(), MeshFactory::Box(Vector3(2.2f, 0.2f, 2.4f)),
                                 Material::Create("Jump Pad", Material::Shader::Lit, {1.0f, 0.6f, 0.05f}),
                                 Vector3(0.0f, 0.35f, 0.0f));
    // The chevrons are children of the ramp, so they take on this tilt and also the later punch
    // scaling.
    ramp->transform()->SetLocalEulerAngles(Vector3(-16.0f, 0.0f, 0.0f));
    // Two dark chevrons on the ramp point the way.
    for (int i = 0; i < 2; ++i) {
        GameObject* chevron =
            MeshChild("Chevron", ramp->transform(), MeshFactory::Box(Vector3(1.4f, 0.05f, 0.25f)),
                      SpikeMaterial(), Vector3(0.0f, 0.12f, -0.5f + 0.8f * static_cast<float>(i)));
        (void)chevron;
    }
    // Placed on the pad and not on the ramp, so neither the tilt nor the launch animation changes
    // the trigger's shape.
    BoxTrigger(pad, Vector3(2.2f, 2.0f, 1.2f), Vector3(0.0f, 1.0f, 0.0f));
    // The launch animation: the ramp springs when the pad first throws the runner (the pad switches its
    // animator on).
    auto* animator = pad->AddComponent<Animator>();
    // The lambda keeps a plain pointer to the ramp. The ramp is a child of the pad that owns the
    // animator, so the two normally go together.
    Transform* spring = ramp->transform();
    animator->AddState("Launch",
                       [spring] { Tweens::PunchScale(spring, Vector3(0.15f, 0.6f, 0.15f), 0.4f, 6, 0.5f); });
    // Left disabled so that the launch state does not play before the first jump.
    animator->SetEnabled(false);
    pad->AddComponent<JumpController>()->_jumpOffset = jumpOffset;
    return pad;
}

} // namespace CourseElements
