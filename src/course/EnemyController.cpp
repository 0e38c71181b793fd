/*
 * Runs an enemy from building its stack to its defeat. Start creates the pieces and then shapes
 * them, together with the pen tip and the capsule, from the number built. Update compares counts
 * each frame to colour the enemy, and moves it once the runner is near. OnContact makes the same
 * comparison to settle the fight: a stronger enemy takes its toll and becomes touchable again
 * after a pause, while a beaten one goes through Defeat, which hands its stack to the runner and
 * ends all further updates and fights.
 */
#include "course/EnemyController.h"

#include "core/Brevlon.h"
#include "core/GameLayers.h"
#include "core/LevelManager.h"
#include "core/LevelStats.h"
#include "core/StackShape.h"
#include "course/Collectable.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using States = PlayerController::PlayerStates;

namespace {
const Color Beatable(0.13f, 0.9f, 0.0f, 1.0f);
const Color Stronger(1.0f, 0.0f, 0.0f, 1.0f);
constexpr int ThicknessShape = 0;
constexpr int GrowthShape = 1;
constexpr float ThickestShell = 25.0f;
constexpr float ThinnestShell = 9.0f;
constexpr float MostGrowth = StackShape::MostGrowth;
// The enemy's shells thin from 25 to 9 over 150 pieces.
constexpr float ThinningPieces = 150.0f;

// Without a level manager the shared visible cap applies, so a stack can still be built.
int MaxStackAmount() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerMaxStackAmount : StackShape::VisibleStackCap;
}

void SetLayerInTree(Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (Transform* child : t->children())
        SetLayerInTree(child, layer);
}

// Freezes the skin in its current blend shapes, so the weights must be set before this is called.
// Each call makes a new mesh, so colliders do not share one.
std::shared_ptr<Mesh> Baked(const SkinnedMeshRenderer& skin) {
    auto mesh = std::make_shared<Mesh>(skin.gameObject()->name() + " (Baked)");
    skin.BakeMesh(*mesh);
    return mesh;
}
} // namespace

void EnemyController::Start() {
    PlayerController* player = FindObjectOfType<PlayerController>();
    _playerController = player;
    _playerTransform = player ? player->transform() : nullptr;
    MeshRenderer* body = GetComponentInChildren<MeshRenderer>();
    _mainMeshRenderer = body;
    // Read before Update first tints the body, so this is the authored colour that a stronger
    // enemy returns to.
    if (body && body->sharedMaterial()) _startColor = body->sharedMaterial()->color();
    _stackText = GetComponentInChildren<TextMesh>();
    _capsuleCollider = GetComponent<CapsuleCollider>();
    if (TextMesh* label = _stackText.Get()) label->SetText(std::to_string(EnemyLevel));
    // Held still here; Update releases it when the enemy first wakes.
    if (SplineFollower* follower = GetComponent<SplineFollower>()) follower->SetFollow(false);
    // Building comes first, as the shaping is worked out from the holder's child count.
    BuildStack();
    ShapeStack();
}

void EnemyController::BuildStack() {
    Transform* holder = _stackHolder.Get();
    const Transform* piece = _stackSpawnTransform.Get();
    // Only the number of built pieces is capped; fights go on using EnemyLevel. With a cap of 100,
    // a level of 250 would build 100 pieces and still fight as 250. A negative level builds none.
    _fakeLevel = std::clamp(EnemyLevel, 0, MaxStackAmount());
    if (!holder || !piece) return;
    const LevelManager* level = LevelManager::Instance();
    GameObject* last = nullptr;
    for (int i = 0; i < _fakeLevel; ++i) {
        GameObject* copy = Instantiate(piece->gameObject(), holder);
        copy->transform()->SetLocalPosition(Vec3::zero);
        copy->transform()->SetLocalRotation(QuaternionIdentity());
        // A piece of an enemy's stack is no pickup.
        if (Collectable* collectable = copy->GetComponent<Collectable>()) Destroy(collectable);
        if (level && !level->StackMaterials.empty()) {
            // Each piece draws on its own from the full list, so neighbours can share a material.
            int k = Random::Range(0, static_cast<int>(level->StackMaterials.size()));
            if (auto* skin = copy->GetComponentInChildren<SkinnedMeshRenderer>(true))
                skin->SetSharedMaterial(level->StackMaterials[static_cast<size_t>(k)]);
        }
        last = copy;
    }
    // Only the last piece, the outermost shell, gets a trigger. Its mesh is assigned later, in
    // ShapeStack, once the piece has its final form.
    if (last) {
        auto* trigger = last->AddComponent<MeshCollider>();
        trigger->SetIsTrigger(true);
    }
}

// Shapes the shells from the inside out, then fits the capsule, pen tip, body height and collider
// meshes to the total growth. The collider meshes come last because they are baked from the
// finished weights.
void EnemyController::ShapeStack() {
    Transform* holder = _stackHolder.Get();
    SkinnedMeshRenderer* tip = _penTipSkin.Get();
    if (!holder) return;
    const float n = static_cast<float>(holder->childCount());
    // Linear from 25 down to 9: 75 pieces give 25 - 16 * 0.5 = 17, and from 150 pieces on it stays
    // at 9.
    const float thickness =
        ThickestShell + (ThinnestShell - ThickestShell) * std::min(n / ThinningPieces, 1.0f);
    const float shellThickness = Mathf::Clamp(thickness, ThinnestShell, ThickestShell);
    const Transform* first = holder->GetChild(0);
    float growth = 0.0f;
    for (SkinnedMeshRenderer* skin : holder->GetComponentsInChildren<SkinnedMeshRenderer>()) {
        if (skin->transform() == holder) continue;
        // Every shell adds a tenth of the thickness, the first one included. With 75 pieces the
        // step is 1.7, so the second shell stands at 3.4 while the first is held at 0. The running
        // sum itself is not capped, only the weight made from it.
        growth += thickness / 10.0f;
        const float g = skin->transform() == first ? 0.0f : Mathf::Clamp(growth, 0.0f, MostGrowth);
        skin->SetBlendShapeWeight(ThicknessShape, shellThickness);
        skin->SetBlendShapeWeight(GrowthShape, g);
        if (tip) {
            // Overwritten for each shell, so the tip ends with the weights of the last one and
            // matches the outermost ring.
            tip->SetBlendShapeWeight(ThicknessShape, shellThickness);
            tip->SetBlendShapeWeight(GrowthShape, g);
        }
    }

    // The share of full growth reached, from 0 to 1; it drives the capsule, the tip's scale and
    // the body's height alike.
    const float t = Mathf::Clamp01(growth / MostGrowth);
    if (CapsuleCollider* capsule = _capsuleCollider.Get()) {
        // Half growth gives 0.25 + 1.22 * 0.5 = 0.86. The centre is then raised to at least 0.88
        // and the height to at least 1.72, so the capsule is never shorter than its own diameter.
        const float radius = 0.25f + (1.47f - 0.25f) * t;
        capsule->SetRadius(radius);
        // Kept clear of the road: a volume sunk into it would be pushed out of it in every physics step.
        const Vector3 centre = capsule->center();
        capsule->SetCenter(Vector3(centre.x, std::max(centre.y, radius + 0.02f), centre.z));
        capsule->SetHeight(std::max(capsule->height(), 2.0f * radius));
    }
    constexpr auto rest = StackShape::PenTipAtRest;
    constexpr auto full = StackShape::PenTipFullStack;
    if (tip) Tweens::ScaleY(tip->transform(), rest.TipScaleY + (full.TipScaleY - rest.TipScaleY) * t, 0.0f);
    if (Transform* meshHolder = _meshHolder.Get())
        Tweens::MoveLocalY(meshHolder, rest.HolderY + (full.HolderY - rest.HolderY) * t, 0.0f);

    // The pen tip's collider only matters once it is knocked off; until then it would only rub against
    // the road and the enemy's own volumes in every physics step.
    if (tip)
        if (auto* collider = tip->GetComponent<MeshCollider>()) {
            collider->SetSharedMesh(Baked(*tip));
            // Defeat switches it on again when the tip is knocked off.
            collider->SetEnabled(false);
        }
    // The top piece's trigger takes the shape the player sees, not the undeformed shell.
    if (holder->childCount() > 0) {
        Transform* top = holder->GetChild(holder->childCount() - 1);
        auto* trigger = top->GetComponent<MeshCollider>();
        auto* skin = top->GetComponent<SkinnedMeshRenderer>();
        if (trigger && skin) trigger->SetSharedMesh(Baked(*skin));
    }
}

void EnemyController::Update() {
    if (_isDead) return;
    PlayerController* player = _playerController.Get();
    if (!player) return;
    // A tie is not stronger. This has to stay the same test as in OnContact, or the colour would
    // promise a different outcome from the fight.
    const bool stronger = player->PlayerLevel < EnemyLevel;
    if (MeshRenderer* body = _mainMeshRenderer.Get())
        body->material()->SetColor(stronger ? _startColor : Beatable);
    if (TextMesh* label = _stackText.Get()) label->SetColor(stronger ? Stronger : Beatable);

    const Transform* runner = _playerTransform.Get();
    // The colours above are refreshed even when the runner is not running; only the walk below
    // depends on it.
    if (PlayerController::PlayerState != States::Run || !runner) return;
    // Measured along z alone and without sign, so an enemy the runner has just passed keeps
    // walking too.
    if (std::fabs(transform()->position().z - runner->position().z) >= _wakeDistance) return;
    transform()->Translate(Vector3(0.0f, 0.0f, _walkSpeed * Time::DeltaTime()), true);
    if (!_isSplineFollowStart) {
        // Also tells Defeat whether this enemy ever set off.
        _isSplineFollowStart = true;
        if (SplineFollower* follower = GetComponent<SplineFollower>()) follower->SetFollow(true);
    }
}

// The runner can touch the enemy with colliders on three layers, and several such contacts may sit
// in one batch. The hit flag lets only the first of them start a fight.
void EnemyController::OnContact(Collider& other) {
    const int layer = other.gameObject()->layer();
    if (_isHit || _isDead || (layer != _playerLayer && layer != _rigLayer && layer != _rigFinishLayer))
        return;
    PlayerController* player = _playerController.Get();
    if (!player) return;
    // Kept from before the merge, which changes the runner's count: falling from 7 to 5 is
    // recorded as a loss of 2.
    const int p = player->PlayerLevel;
    _isHit = true;
    if (p < EnemyLevel) {
        // Only a lost fight reopens the enemy; after a win the flag stays set.
        StartRoutine(Brevlon::WaitAndAction(0.2f, [this] { _isHit = false; }));
        if (p >= 2)
            if (auto* movement = FindObjectOfType<PlayerMovementController>()) movement->BounceBackGate(1.0f);
        player->CheckMerge(_stackHolder.Get(), false);
        LevelStats::Add(LevelStats::Cause::ToEnemies, p - player->PlayerLevel);
        return;
    }
    Defeat(*player);
}

void EnemyController::Defeat(PlayerController& player) {
    // Done before the tip gets its own layer below, which this walk through the tree would
    // otherwise overwrite.
    SetLayerInTree(transform(), GameLayers::Default);
    if (_isSplineFollowStart) {
        // The follower is stopped so that it does not compete with the sinking tween for the
        // position. At 2 units per second the 20 units down take 10 s.
        if (SplineFollower* follower = GetComponent<SplineFollower>()) follower->SetEnabled(false);
        Tweens::MoveY(transform(), transform()->position().y - 20.0f, 2.0f).SetSpeedBased();
    }
    if (MeshRenderer* body = _mainMeshRenderer.Get()) Destroy(body->gameObject());

    if (SkinnedMeshRenderer* tip = _penTipSkin.Get()) {
        Transform* t = tip->transform();
        // Throws the tip outwards, to the side of x = 0 the enemy stands on. At x = -1.5 the sign
        // is -1 and the push is (-4, 1, 16).
        const float s = transform()->position().x >= 0.0f ? 1.0f : -1.0f;
        t->gameObject()->SetLayer(_knockedTipLayer);
        // Detached with its world pose kept, so it does not topple or sink with the enemy.
        t->SetParent(nullptr, true);
        if (auto* collider = t->GetComponent<MeshCollider>()) collider->SetEnabled(true);
        if (auto* body = t->GetComponent<Rigidbody>()) {
            // A kinematic body ignores forces, so it is released before the torque and the push.
            body->SetIsKinematic(false);
            body->AddTorque(Vector3(0.0f, 0.0f, 4.0f * s), Rigidbody::ForceMode::VelocityChange);
            body->AddForce(Vector3(4.0f * s, 1.0f, 16.0f), Rigidbody::ForceMode::VelocityChange);
        }
    }
    _isDead = true;

    // The top piece's trigger was the enemy's; in the runner's stack it would only widen the runner.
    if (Transform* holder = _stackHolder.Get(); holder && holder->childCount() > 0)
        if (auto* trigger = holder->GetChild(holder->childCount() - 1)->GetComponent<MeshCollider>())
            Destroy(trigger);
    const int before = player.PlayerLevel;
    // Follows the trigger's removal, which finds its piece as the holder's last child and so needs
    // the stack still in place.
    player.CheckMerge(_stackHolder.Get(), true);
    LevelStats::Add(LevelStats::Cause::FromEnemies, player.PlayerLevel - before);
    if (TextMesh* label = _stackText.Get()) label->SetText("0");
    Tweens::Rotate(transform(), Vector3(90.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::OutBounce);
}
