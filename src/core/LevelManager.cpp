/*
 * Gives the runner's stack its ready-made pieces, at level start from the saved start count and
 * later on request. Both paths create the visible pieces through SpawnOne and then hand the
 * uncapped count to AddStartStack, so the count may exceed the pieces shown. Awake has to load the
 * colours first, because each path copies StackMaterials into the bag that SpawnOne draws from.
 * OnReScaleCollectable follows 0.1 seconds after either path.
 */
#include "core/LevelManager.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/GameLayers.h"
#include "core/PersistData.h"
#include "core/StackShape.h"
#include "course/Collectable.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/resources/Resources.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

using BrevlonStudio::Brevlon;

void LevelManager::Awake() {
    PlayerMaxStackAmount = StackShape::VisibleStackCap;
    StackMaterials = Resources::LoadAll<Material>("StackColors");
    InGameMoney = 1.0f;
}

void LevelManager::Start() {
    SpawnStartStacks();
    StartRoutine(Brevlon::WaitAndAction(0.1f, [] { EventManager::OnReScaleCollectable.Invoke(); }));
}

void LevelManager::SpawnOne(Transform* stackOwner, Transform* stackHolder,
                            std::vector<std::shared_ptr<Material>>& bag) {
    GameObject* original = _collectable.Get();
    if (!original) {
        Debug::LogError("LevelManager: no stack piece template is set");
        return;
    }
    // Colours are drawn without putting them back, so with three materials three pieces in a row
    // differ before the bag is filled again. If no materials were loaded the bag stays empty, j is
    // -1 and the piece keeps the template's material.
    if (bag.empty()) bag = StackMaterials;
    int j = bag.empty() ? -1 : Random::Range(0, static_cast<int>(bag.size()));
    GameObject* piece =
        Instantiate(original, stackOwner->position() + Vec3::forward * 0.25f, QuaternionIdentity());
    if (Collectable* collectable = piece->GetComponent<Collectable>()) collectable->JoinStack();
    Transform* t = piece->transform();
    // The parent is set first because the local rotation and position that follow are relative to
    // it; they place the piece at the holder's origin, replacing the spawn position used above.
    t->SetParent(stackHolder);
    t->SetLocalRotation(QuaternionIdentity());
    t->SetLocalPosition(Vec3::zero);
    piece->SetLayer(GameLayers::Default);
    if (j >= 0) {
        if (SkinnedMeshRenderer* r = piece->GetComponentInChildren<SkinnedMeshRenderer>(true))
            r->SetSharedMaterial(bag[static_cast<size_t>(j)]);
        bag.erase(bag.begin() + j);
        if (bag.empty()) bag = StackMaterials;
    }
}

void LevelManager::SpawnStartStacks() {
    float s = PersistData::Instance().StartStackCount;
    // Written as a negated range so that NaN, which fails both comparisons, is caught too. NaN and
    // negative values become 0, and infinity becomes MaxStartStackCount.
    if (!(s >= 0.0f && s <= PersistData::MaxStartStackCount)) {
        // An edited record: the count must neither start negative nor leave the int range.
        const float clamped = s > 0.0f ? PersistData::MaxStartStackCount : 0.0f;
        Debug::LogWarning("progress StartStackCount " + std::to_string(s) +
                          " is out of range; the runner starts with " +
                          std::to_string(static_cast<int>(clamped)));
        s = clamped;
    }
    if (s == 0.0f) return;
    std::vector<std::shared_ptr<Material>> bag = StackMaterials;
    PlayerStackController* stack = FindObjectOfType<PlayerStackController>();
    if (!stack || !stack->StackHolder) return;
    for (int i = 0;
         Mathf::Clamp(s, 0.0f, static_cast<float>(StackShape::VisibleStackCap)) > static_cast<float>(i); ++i)
        SpawnOne(stack->transform(), stack->StackHolder.Get(), bag);
    // The clamp above keeps s at 1.0e9 or less, which fits an int, so this cast is well defined.
    stack->AddStartStack(static_cast<int>(s));
}

void LevelManager::SpawnCollectable(int collectableCount) {
    PlayerStackController* stack = FindObjectOfType<PlayerStackController>();
    PlayerController* player = stack ? stack->GetComponent<PlayerController>() : nullptr;
    if (stack && player && stack->StackHolder) {
        std::vector<std::shared_ptr<Material>> bag = StackMaterials;
        int limit = Mathf::Clamp(collectableCount, 0, StackShape::VisibleStackCap);
        // Pieces are added only while there is visible room above PlayerLevel. If PlayerLevel
        // stays three below the cap, a request for 10 creates 3 pieces, yet AddStartStack still
        // receives 10.
        for (int i = 0; i < limit && i + player->PlayerLevel < StackShape::VisibleStackCap; ++i)
            SpawnOne(stack->transform(), stack->StackHolder.Get(), bag);
        stack->AddStartStack(collectableCount);
    }
    // Scheduled even when no runner stack was found and nothing was added.
    StartRoutine(Brevlon::WaitAndAction(0.1f, [] { EventManager::OnReScaleCollectable.Invoke(); }));
}
