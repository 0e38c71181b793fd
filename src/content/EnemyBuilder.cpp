// The enemy runner: built like the runner's pen (body holder, pen body, pen tip, stack holder) so that it
// reads as "another runner", with its count in a bold label above it.
#include "content/BlobShadow.h"
#include "content/CourseElements.h"
#include "content/ElementParts.h"
#include "content/GameAssets.h"
#include "core/GameLayers.h"
#include "core/StackShape.h"
#include "course/EnemyController.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "player/NestedShellCulling.h"

using namespace ElementParts;

namespace CourseElements {

namespace {
// Enemies wear a dark body, so that a green body reads as "beatable" from afar.
const Color EnemyBodyColour(0.35f, 0.12f, 0.45f);
} // namespace

GameObject* AddEnemy(const Vector3& position, int level, bool withPath) {
    GameObject* enemy = GameObject::New("Enemy");
    enemy->SetLayer(GameLayers::EnemyRunner);
    enemy->transform()->SetPosition(position);
    Transform* root = enemy->transform();

    GameObject* body = GameObject::New("Body", root);
    Transform* meshHolder = GameObject::New("MeshHolder", body->transform())->transform();
    meshHolder->SetLocalPosition(Vector3(0.0f, StackShape::PenTipAtRest.HolderY, 0.0f));
    GameObject* bodyMesh = MeshChild("EnemyBody", meshHolder, MeshFactory::PenBody(2.0f),
                                     GameAssets::MakeMaterial("Enemy Body", EnemyBodyColour));
    Transform* stackHolder = GameObject::New("StackHolder", meshHolder)->transform();
    stackHolder->gameObject()->AddComponent<NestedShellCulling>();

    GameObject* tip = GameObject::New("PenTip", body->transform());
    tip->transform()->SetLocalScale(Vector3(1.0f, StackShape::PenTipAtRest.TipScaleY, 1.0f));
    auto* tipSkin = tip->AddComponent<SkinnedMeshRenderer>();
    tipSkin->SetSharedMesh(GameAssets::PenTipMesh());
    tipSkin->SetSharedMaterial(GameAssets::MakeMaterial("Enemy Pen Tip", Color(0.2f, 0.2f, 0.25f)));
    tipSkin->SetBlendShapeWeight(MeshFactory::ThicknessShape, 9.0f);
    auto* tipBody = tip->AddComponent<Rigidbody>();
    tipBody->SetIsKinematic(true);
    tip->AddComponent<MeshCollider>();

    // The count rides just above the pen's top, rising with the stack.
    Label("EnemyCount", meshHolder, Vector3(0.0f, 2.7f, 0.0f), 1.2f);

    auto* capsule = enemy->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.0f);
    capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    // Its own kinematic body lets the root hear its top piece's trigger too.
    auto* rootBody = enemy->AddComponent<Rigidbody>();
    rootBody->SetIsKinematic(true);
    rootBody->SetUseGravity(false);

    if (withPath) {
        // A short weave across the lane, walked once the runner comes near.
        GameObject* path = GameObject::New("EnemyPath");
        const float side = position.x >= 0.0f ? -1.0f : 1.0f;
        path->AddComponent<SplineComputer>()->SetPoints(
            {position, position + Vector3(side * 1.5f, 0.0f, 6.0f), position + Vector3(0.0f, 0.0f, 12.0f)});
        auto* follower = enemy->AddComponent<SplineFollower>();
        follower->SetSpline(path->GetComponent<SplineComputer>());
        follower->SetFollowSpeed(2.0f);
        follower->SetFollow(false);
    }

    auto* controller = enemy->AddComponent<EnemyController>();
    controller->EnemyLevel = level;
    controller->_stackHolder = stackHolder;
    controller->_stackSpawnTransform = GameAssets::StackPiece()->transform();
    controller->_meshHolder = meshHolder;
    controller->_penTipSkin = tipSkin;
    BlobShadow::Add(enemy, stackHolder, bodyMesh);
    return enemy;
}

} // namespace CourseElements
