/*
 * Assembles the runner as a tree of objects under one root, then adds the controllers to that root
 * and hands them pointers to the parts they drive. The parts come first because the wiring at the
 * end needs their transforms, renderers and particle systems. Where a part hangs decides which
 * motions it inherits: children of the body follow its tilt and hops, while children of the root
 * follow only the runner itself. Gift tips, the knife and the side sparks are built along with the
 * rest but start inactive.
 */
#include "content/RunnerBuilder.h"

#include "content/BlobShadow.h"
#include "content/CountLabelFeedback.h"
#include "content/CourseElements.h"
#include "content/GameAssets.h"
#include "core/GameLayers.h"
#include "core/StackShape.h"
#include "drawing/MeshDraw.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/SplineFollower.h"
#include "player/NestedShellCulling.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerStackController.h"
#include "player/PlayerVfxController.h"
#include "player/StackSquash.h"

#include <string>

namespace {
// The position is local to the parent, so the offsets given in Build add up down the tree; without
// one the child sits on its parent's origin.
GameObject* Child(const char* name, Transform* parent, const Vector3& local = Vec3::zero) {
    GameObject* go = GameObject::New(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// Default and gift tips share this mesh, rest scale and thickness weight, so they differ only in
// material, parent and rotation. The caller sets the rotation, because the parents' axes differ.
SkinnedMeshRenderer* PenTip(const char* name, Transform* parent, std::shared_ptr<Material> material) {
    GameObject* go = Child(name, parent);
    go->transform()->SetLocalScale(Vector3(1.0f, StackShape::PenTipAtRest.TipScaleY, 1.0f));
    auto* skin = go->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(GameAssets::PenTipMesh());
    skin->SetSharedMaterial(std::move(material));
    skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, 9.0f);
    return skin;
}

// The emitter is fully configured and then switched off, so it gives no sparks until something
// activates its object.
ParticleSystem* SideParticle(const char* name, Transform* parent, float x) {
    GameObject* go = Child(name, parent, Vector3(x, 0.1f, 0.0f));
    auto* particles = go->AddComponent<ParticleSystem>();
    auto& main = particles->main();
    main.startLifetime = {0.3f, 0.5f};
    main.startSpeed = {1.0f, 2.0f};
    main.startSize = {0.08f, 0.15f};
    main.startColor = Color(1.0f, 0.95f, 0.6f);
    particles->emission().rateOverTime = 40.0f;
    go->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
        Material::Create("Roof Spark", Material::Shader::Particle, Color(1.0f, 0.95f, 0.6f)));
    go->SetActive(false);
    return particles;
}
} // namespace

namespace RunnerBuilder {

GameObject* Build(const Vector3& position) {
    GameObject* runner = GameObject::New("Player");
    runner->SetTag("Player");
    runner->SetLayer(GameLayers::Player);
    runner->transform()->SetPosition(position);
    Transform* root = runner->transform();

    // Body: holder (tilts) > body (hops) > mesh holder (rises with the pen tip) > pen, stack, skins.
    Transform* holder = Child("Holder", root)->transform();
    holder->SetLocalEulerAngles(Vector3(-5.0f, 0.0f, 0.0f));
    Transform* body = Child("Body", holder)->transform();
    // The starting height and the tips' starting scale both come from PenTipAtRest, which keeps
    // the pen's body and its tip matched before anything moves them.
    Transform* meshHolder =
        Child("MeshHolder", body, Vector3(0.0f, StackShape::PenTipAtRest.HolderY, 0.0f))->transform();
    GameObject* mainMesh = Child("MainMesh", meshHolder);
    mainMesh->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::PenBody(2.0f));
    auto* bodyRenderer = mainMesh->AddComponent<MeshRenderer>();
    bodyRenderer->SetSharedMaterial(GameAssets::MakeMaterial("Pen Body", Color(0.96f, 0.96f, 0.98f)));
    // Being under the mesh holder, the stack rises together with the pen's body; the tip hangs
    // from the body object instead and does not get that lift.
    Transform* stackHolder = Child("StackHolder", meshHolder)->transform();
    stackHolder->gameObject()->AddComponent<NestedShellCulling>();

    // The pen tip points down to the road; gift tips wait under the skin holder, one per material.
    SkinnedMeshRenderer* penTip =
        PenTip("PenTip", body, GameAssets::MakeMaterial("Pen Tip", Color(0.25f, 0.25f, 0.3f)));
    penTip->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    // The skin holder's forward axis points up the pen, so its spin turns the gift tips about the pen.
    Transform* skinHolder = Child("SkinHolder", body)->transform();
    skinHolder->SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    const auto& tipMaterials = GameAssets::PenTipMaterials();
    for (int i = 0; i < GiftSkinCount; ++i) {
        // The index wraps when there are fewer materials than tips: with three, tips 3 and 4 take
        // materials 0 and 1. The list must not be empty, or the remainder would divide by zero.
        SkinnedMeshRenderer* gift = PenTip(("GiftPenTip" + std::to_string(i)).c_str(), skinHolder,
                                           tipMaterials[static_cast<size_t>(i) % tipMaterials.size()]);
        // Cancels the skin holder's quarter turn (-90 + 90 = 0 about x), so a gift tip stands just
        // as the default tip does.
        gift->transform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        gift->gameObject()->SetActive(false);
    }
    GameObject* knife = Child("Knife", body, Vector3(0.0f, 0.739f, 0.0f));
    auto* knifeSkin = knife->AddComponent<SkinnedMeshRenderer>();
    knifeSkin->SetSharedMesh(MeshFactory::Knife());
    knifeSkin->SetSharedMaterial(GameAssets::MakeMaterial("Knife", Color(0.75f, 0.78f, 0.82f)));
    knife->SetActive(false);

    // Both of these holders hang from the root, so what is put in them does not tilt or hop with
    // the body.
    Transform* fakeStack = Child("FakeStackHolder", root)->transform();
    Transform* generalFakeStack = Child("GeneralFakeStackHolder", root)->transform();

    // Under the root, the label keeps its height of 4.2 above the runner's origin while the body
    // hops.
    GameObject* label = Child("StackLabel", root, Vector3(0.0f, 4.2f, 0.0f));
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("0");
    text->SetAnchor(TextMesh::Anchor::MiddleCenter);
    text->SetCharacterSize(0.12f);
    text->SetFontSize(48);
    text->SetColor(Color::White());
    // The captured reference is to the runner object, and the PlayerController is looked up on
    // every call because it is only added further down. The count reads 0 while either is missing.
    label->AddComponent<CountLabelFeedback>()->count = [controller = Ref<GameObject>(runner)] {
        GameObject* r = controller.Get();
        PlayerController* p = r ? r->GetComponent<PlayerController>() : nullptr;
        return p ? p->PlayerLevel : 0;
    };

    // This trail hangs from the root just above its origin, so body hops do not lift it; it
    // narrows and fades to nothing at its end.
    GameObject* trailObject = Child("Trail", root, Vector3(0.0f, 0.05f, 0.0f));
    auto* trail = trailObject->AddComponent<TrailRenderer>();
    trail->SetTime(0.6f);
    trail->SetStartWidth(0.5f);
    trail->SetEndWidth(0.0f);
    trail->SetStartColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
    trail->SetEndColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Unlike the trail above, this one is a child of the body and follows the tip through tilts
    // and hops, with the sparks attached to it.
    GameObject* penTrailObject = Child("PenTrail", body, Vector3(0.0f, 0.02f, 0.0f));
    auto* penTrail = penTrailObject->AddComponent<TrailRenderer>();
    penTrail->SetTime(0.35f);
    penTrail->SetStartWidth(0.15f);
    penTrail->SetEndWidth(0.0f);
    GameObject* penSparks = Child("PenSparks", penTrailObject->transform());
    auto* sparks = penSparks->AddComponent<ParticleSystem>();
    sparks->main().startLifetime = {0.2f, 0.4f};
    sparks->main().startSpeed = {0.5f, 1.0f};
    sparks->main().startSize = {0.05f, 0.1f};
    sparks->emission().rateOverTime = 20.0f;
    penSparks->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
        Material::Create("Pen Spark", Material::Shader::Particle, Color::White()));

    ParticleSystem* leftRoof = SideParticle("LeftRoofParticle", root, -1.0f);
    ParticleSystem* rightRoof = SideParticle("RightRoofParticle", root, 1.0f);

    // Trigger volumes: the runner's own (layer 8, with a kinematic body) and the rig's (layer 19).
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.0f);
    // Half the height of 2.0, so the capsule spans 0 to 2 above the runner's origin.
    capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    auto* body3d = runner->AddComponent<Rigidbody>();
    // Kinematic and without gravity: scripts place the runner, and physics forces do not move it.
    body3d->SetIsKinematic(true);
    body3d->SetUseGravity(false);
    GameObject* rig = Child("Rig", root, Vector3(0.0f, 1.0f, 0.0f));
    rig->SetLayer(GameLayers::StripRig);
    auto* rigCollider = rig->AddComponent<SphereCollider>();
    rigCollider->SetIsTrigger(true);
    // Centred one unit up, the sphere reaches from 0.4 to 1.6 above the runner's origin.
    rigCollider->SetRadius(0.6f);

    runner->AddComponent<SplineFollower>();
    auto* controller = runner->AddComponent<PlayerController>();
    (void)controller;
    auto* movement = runner->AddComponent<PlayerMovementController>();
    movement->_playerSettings = PlayerSettings(8.2f, 0.9f, 2.75f, 0.5f);
    movement->_rotationAngle = 15.0f;
    // The same skin holder also goes to the effects controller below, so both act on one set of
    // gift tips.
    movement->_skinHolder = skinHolder;
    movement->_skinRotateSpeed = 180.0f;
    movement->_holderTransform = holder;
    movement->_stackHolder = stackHolder;
    movement->_mainMesh = mainMesh->transform();
    movement->_triggerVolume = capsule;

    auto* stack = runner->AddComponent<PlayerStackController>();
    // The movement controller and the blob shadow receive this same transform, so replacing the
    // stack's holder means updating all three.
    stack->StackHolder = stackHolder;
    stack->FakeStackHolder = fakeStack;
    stack->GeneralFakeStackHolder = generalFakeStack;
    stack->_penTipSkin = penTip;
    stack->_meshHolder = meshHolder;

    auto* vfx = runner->AddComponent<PlayerVfxController>();
    vfx->_rightRoofParticle = rightRoof;
    vfx->_leftRoofParticle = leftRoof;
    vfx->_trailRenderer = trail;
    vfx->_penTrail = penTrail;
    vfx->_skinHolder = skinHolder;
    vfx->_defaultPenTip = penTip->gameObject();
    vfx->_defaultMesh = bodyRenderer;
    vfx->_knifePenTip = knife->transform();

    runner->AddComponent<MeshDraw>()->meshMakerObject = CourseElements::BridgeStripTemplate();
    BlobShadow::Add(runner, stackHolder);
    // The body carries the pen, stack, tips and pen trail, while the label, the root's trail and
    // the trigger volumes lie outside it.
    runner->AddComponent<StackSquash>()->body = body;
    return runner;
}

} // namespace RunnerBuilder
