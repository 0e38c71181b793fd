#pragma once
// The stack the runner carries. The count is PlayerController::PlayerLevel; the visible stack is the
// pieces under StackHolder, drawn as concentric shells around the pen (child 0 innermost, the last child
// the top shell), at most LevelManager::PlayerMaxStackAmount of them. Growth: the label, the start stack,
// course pieces and beaten enemies joining, and the shaping of every shell and of the pen tip. Loss:
// hits during the run, the finish-wall snapshot, the end-game strip's proportional shrinking, the
// continue re-basing and the knife.
#include "core/GameEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <vector>

class CapsuleCollider;
class PlayerController;
class PlayerMovementController;
class PlayerVfxController;
class TextMesh;
class Transform;

class PlayerStackController : public Behaviour {
public:
    // Scene-set parts. Neither fake holder is a child of StackHolder.
    Ref<Transform> StackHolder;
    Ref<Transform> FakeStackHolder;
    Ref<Transform> GeneralFakeStackHolder;
    Ref<SkinnedMeshRenderer> _penTipSkin;
    Ref<Transform> _meshHolder;

    // Growth.
    // Writes the count into the label as a plain integer.
    void StackTextSet();
    // The caller has already put up to 100 real pieces under StackHolder; adds levelCount to the count.
    void AddStartStack(int levelCount);
    // The listed pieces, already children of StackHolder, fly into place one by one (course pieces one
    // per frame, enemy pieces all at once); the count rises by one per piece.
    void AddStack(std::vector<Ref<Transform>> enemyStacks, float moveZDuration, bool isCollectable);
    // The beaten enemy's pieces become the innermost shells.
    void GetEnemy(Transform* enemyStackHolder);
    // Recomputes every shell's thickness and growth from the number of shells.
    void CheckScaleAmount();
    // After moveZDuration seconds (none when isEnd) reshapes the pen tip from the current growth.
    void CalculatePenTip(float moveZDuration, bool isEnd);
    // Shrinks both pen-tip weights to 0 over 0.2 s.
    void FinishPenTip();
    // Makes penTip the pen tip that later shaping drives.
    void SetNewPenTip(SkinnedMeshRenderer* penTip);

    // Loss.
    // Takes pieces off during the run; a count below zero loses the level.
    void TakeDamageEnemy(int decreaseStackAmount, bool isOnBridge);
    // The finish wall: snapshot for the strip; wins at once with no shells.
    void EndGameThings();
    // One end-game obstacle.
    void EndGameTakeDamage(int damage);
    // Re-bases the strip's snapshot one frame after a continue.
    void ContinueSkillUse();

    SkinnedMeshRenderer* penTip() const { return _penTipSkin.Get(); }
    int endGameStackForTests() const { return endGameStack; }
    int onEndGameStackCount() const { return _onEndGameStackCount; }
    float penTipBlend() const { return _penTipBlend; }
    int endGameKnifeCounter() const { return _endGameKnifeCounter; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The bus events this component hears while enabled.
    static const EventBinding<PlayerStackController> _busBindings[];
    Routine StackMoveToPlayer(std::vector<Ref<Transform>> enemyStacks, float moveZDuration,
                              bool isCollectable);

    Ref<PlayerController> _playerController;
    Ref<PlayerMovementController> _playerMovementController;
    Ref<PlayerVfxController> _playerVfxController;
    Ref<CapsuleCollider> _capsuleCollider;
    Ref<TextMesh> _stackText;

    int endGameStack = 0;
    int _onEndGameStackCount = 0;
    float _penTipBlend = 0.0f;
    float _onEndGameHolderPosY = 0.0f;
    float _onEndGamePenScaleY = 0.0f;
    Tween _penTipTween;
    int _endGameKnifeCounter = 0;
};
