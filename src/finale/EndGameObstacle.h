#pragma once
// One numbered obstacle of the end-game strip. It hangs frozen on its rope until the runner hits it;
// then the rope goes live and is cut where the runner passes, the obstacle bursts in its own colour and
// is destroyed a second later, and the runner's stack is charged its number less the destroy power.
// Once the level's outcome is decided (the runner no longer on the strip run), a hit still tears and
// bursts but charges nothing, so a spent stack cannot end the level a second time.
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeCutter.h"
#include "platform/physics/RopeSolver.h"
#include "platform/physics/RopeUpdater.h"

class GameObject;

class EndGameObstacle : public Behaviour {
public:
    // Pieces this obstacle costs.
    int ObstacleNumber = 0;
    // Burst effect, inactive until the hit; set in the template.
    Ref<GameObject> _explodeParticle;

    // Stores the creation order (1-based), takes the health reduction off the number (not below 0) and
    // shows it.
    void SetObstacleSettings(int order);

    int obstacleOrder() const { return _obstacleOrder; }
    bool isHit() const { return _isHit; }
    RopeSolver* ropeSolver() const { return _ropeSolver.Get(); }
    RopeUpdater* ropeUpdater() const { return _ropeUpdater.Get(); }
    Rope* rope() const { return _rope.Get(); }
    RopeCutter* ropeCutter() const { return _ropeCutter.Get(); }
    TextMesh* numberText() const { return _obstacleNumberText.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ShowNumber();

    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
    int _obstacleOrder = 0;
    Ref<TextMesh> _obstacleNumberText;
    Ref<RopeSolver> _ropeSolver;
    Ref<Rope> _rope;
    Ref<RopeUpdater> _ropeUpdater;
    Ref<RopeCutter> _ropeCutter;
};
