#pragma once
// A trigger volume holding a group of stack pieces that it builds when the level starts: a flat disc of
// concentric rings. When the runner touches it, every piece joins the runner's stack.
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Object.h"

class Transform;

class CollectableGroupController : public Behaviour {
public:
    int _collectableCount = 3;
    Ref<Transform> _collectablePrefab;

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
};
