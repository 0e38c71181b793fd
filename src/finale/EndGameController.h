#pragma once
// The finish wall and the end-game strip behind it. When the level starts it lays the multiplier floor
// (52 tiles, 13 units apart, labelled x1.0 .. x11.2) and the first 14 of the strip's 51 slots; its own
// trigger volume is the finish line: the runner's first touch puts the game into the finish-wall state,
// may offer the end-game skill, and starts creating the remaining slots, one obstacle per 0.01 s of game
// time (so none appear while a pop-up pauses the game). Enemy runners that reach it are removed. It also
// serves the end-game jump skill and moves the end-game record sign forward after a win.
//
// Slot i lies at local z 10 + 13 i. Every tenth slot is a cash pile (the last one, slot 50, ends the
// level); the others are numbered obstacles: 5 for slots 0-4, 10 for 5-9, then 20, 30, 40, 50, 75, 100,
// 150 and 250 per group of five, less the player's health reduction. Each cash pile starts a new colour.
#include "core/EventManager.h"
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

#include <vector>

class GameObject;
class SkillSettings;
class Transform;

class EndGameController : public Behaviour {
public:
    // Scene-set parts.
    Ref<Transform> _finishGroundHolder;
    // One floor tile with one or more text labels.
    Ref<GameObject> _spawnFinishGround;
    // One obstacle slot holding one or more EndGameObstacle.
    Ref<GameObject> _finishObstacle;
    // One cash pile holding one or more EndGameCashController and at least three children.
    Ref<GameObject> _finishCash;
    Ref<Transform> _highScoreSign;
    // Obstacle colour per group; at least one.
    std::vector<Color> _obstacleColors;
    // The jump skill's pad, inactive until used.
    Ref<GameObject> _jumpObj;
    // Where the pad drops (its world x and z), a point riding ahead of the runner; the pad stays put
    // where it was without one.
    Ref<Transform> _jumpAnchor;

    float spawnZPosForGrounds = 0.0f;
    float groundMultiplier = 1.0f;
    float spawnZPosForObstacle = 10.0f;
    int obstacleNumber = 5;
    int obstacleColorIndex = 0;

    enum class SlotKind { Obstacle, Cash, LastCash };
    // What slot i of a strip of slotCount slots is.
    static SlotKind KindOf(int slot, int slotCount = 51);
    // The numbering as slot i begins: the increment changes at slots 10, 30, 40, 45 and 50, and at every
    // fifth slot after the first the number grows by the increment.
    static void AdvanceNumbering(int slot, int& number, int& increment);
    // The end-game skill offer's schedule at level: from startLevel on, every frequency levels; 0 offers
    // only at the start level, -1 at every level from it.
    static bool IsSkillOfferDue(int level, int startLevel, int frequency);

    // Bus handlers.
    void OnEndGame();
    void GameWin();
    void UseSkill(const SkillSettings& skillSettings);

    int endGameObstacleOrder() const { return _endGameObstacleOrder; }
    int slotsCreated() const { return _slotsCreated; }
    int maxSpawnAmount() const { return _endGameMaxSpawnAmount; }
    int inGameMaxSpawnAmount() const { return _inGameMaxSpawnAmount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void CreateEndGameObstacle();
    // Creates slot i with the current number and colour; the caller has advanced the numbering.
    void CreateSlot(int slot);
    GameObject* CreateCash(bool last);
    Routine OnEndGameCreateObstacle();

    static constexpr int _playerLayer = GameLayers::Player;
    static constexpr int _enemyCarLayer = GameLayers::EnemyRunner;
    static const EventBinding<EndGameController> _busBindings[];
    Ref<Transform> _playerTransform;
    int _endGameObstacleOrder = 0;
    int _endGameMaxSpawnAmount = 51;
    int _inGameMaxSpawnAmount = 14;
    int _obstacleNumberIncrementAmount = 5;
    int _slotsCreated = 0;
    bool _creating = false;
    // The finish line fires once (the object also moves to layer 0, as a spent trigger does).
    bool _finishLineFired = false;
};
