#pragma once
// Prepares each level and holds the level-wide values several components share: the stack colours, the
// visible-stack cap, the shell shape of the stack and the money earned in the level. Gives the runner
// its start stack and adds ready-made pieces for rewards.
#include "core/MonoSingleton.h"
#include "core/StackShape.h"

#include <memory>
#include <vector>

class GameObject;
class Material;
class Transform;

class LevelManager : public MonoSingleton<LevelManager> {
public:
    std::vector<std::shared_ptr<Material>> StackMaterials;
    float CurrentThicknessBlendShape = 16.0f;
    float CurrentRadiusIncreaseAmount = 0.0f;
    float InGameMoney = 1.0f;
    int PlayerMaxStackAmount = StackShape::VisibleStackCap;

    // The template stack piece (Collectable + skinned mesh), set by the level content.
    Ref<GameObject> _collectable;

    // Gives the runner the record's start stack; one outside [0, PersistData::MaxStartStackCount] (an
    // edited save) is clamped with a warning.
    void SpawnStartStacks();
    // Adds pieces to the runner's stack at once (visible pieces stop at the visible-stack cap; the count
    // grows by all).
    void SpawnCollectable(int collectableCount);

protected:
    void Awake() override;
    void Start() override;

private:
    // Creates one piece in the runner's stack with a colour drawn from bag (refilled when empty).
    void SpawnOne(Transform* stackOwner, Transform* stackHolder, std::vector<std::shared_ptr<Material>>& bag);
};
