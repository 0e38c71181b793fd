/*
 * Builds a group of stack pieces under itself at start and hands them over as one batch on the
 * runner's first touch. Start dresses each new piece with a material drawn from a shrinking bag
 * and with its ring shape. The trigger then strips the pickup marker from each piece, moves it
 * under the runner's stack holder and passes the whole list to the stack controller.
 */
#include "course/CollectableGroupController.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/LevelStats.h"
#include "course/Collectable.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/Collider.h"
#include "player/PlayerStackController.h"

#include <memory>
#include <vector>

// Runs before Start, so child 0 is still the placeholder and not a built piece.
void CollectableGroupController::Awake() {
    // The first child is a placeholder that shows the group while the course is authored.
    if (Transform* placeholder = transform()->GetChild(0)) Destroy(placeholder->gameObject());
}

void CollectableGroupController::Start() {
    Transform* prefab = _collectablePrefab.Get();
    LevelManager* level = LevelManager::Instance();
    if (!prefab || !level) return;
    // A copy, so drawing from the bag leaves the level's list whole. No material repeats until the
    // bag runs out: with 4 materials, the first 4 pieces all differ.
    std::vector<std::shared_ptr<Material>> bag = level->StackMaterials;
    for (int i = 0; i < _collectableCount; ++i) {
        if (bag.empty()) bag = level->StackMaterials;
        int j = bag.empty() ? -1 : Random::Range(0, static_cast<int>(bag.size()));
        GameObject* piece = Instantiate(prefab->gameObject(), transform());
        if (SkinnedMeshRenderer* r = piece->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
            if (j >= 0) r->SetSharedMaterial(bag[static_cast<size_t>(j)]);
            r->SetBlendShapeWeight(0, 30.0f);
            // The second weight grows by 3 per piece, so three pieces get 0, 3 and 6 and form
            // nested rings.
            r->SetBlendShapeWeight(1, 3.0f * static_cast<float>(i));
        }
        piece->transform()->SetLocalPosition(Vec3::zero);
        piece->transform()->SetLocalScale(Vector3(1.0f, 0.25f, 1.0f));
        if (j >= 0) {
            bag.erase(bag.begin() + j);
            if (bag.empty()) bag = level->StackMaterials;
        }
    }
}

void CollectableGroupController::OnTriggerEnter(Collider& other) {
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    _isHit = true;
    std::vector<Collectable*> pieces = GetComponentsInChildren<Collectable>();
    PlayerStackController* stack = other.GetComponentInParent<PlayerStackController>();
    if (!stack || !stack->StackHolder) return;
    std::vector<Ref<Transform>> list;
    list.reserve(pieces.size());
    for (Collectable* piece : pieces) {
        // Taken first, because JoinStack destroys the component it would be read from.
        Transform* t = piece->transform();
        piece->JoinStack();
        t->SetParent(stack->StackHolder.Get(), true);
        list.emplace_back(t);
    }
    // Counted before the list is moved away on the next call.
    LevelStats::Add(LevelStats::Cause::FromGroups, static_cast<int>(list.size()));
    stack->AddStack(std::move(list), 0.15f, true);
    EventManager::OnReScaleCollectable.Invoke();
}
