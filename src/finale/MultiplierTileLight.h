#pragma once
// Lights a finish-strip tile up as the runner passes it: the floor warms to gold, the stripe and the
// multiplier labels turn bright and the labels pop. A tile counts as passed once its "FinishGround"
// trigger child has left the finish-ground layer (the runner takes it off when it scores the tile).
// On the tile's root; game-time tweens; a lit tile stays lit.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;

class MultiplierTileLight : public Behaviour {
public:
    static constexpr float Seconds = 0.25f;
    static const Color LitFloor;
    static const Color LitLabel;

    bool lit() const { return _lit; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Light();
    Ref<GameObject> _trigger;
    bool _lit = false;
};
