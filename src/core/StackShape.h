#pragma once
// Numbers of the runner's stack and pen tip that the level setup, the stack and the runner's builder
// share.
class StackShape {
public:
    StackShape() = delete;

    // Shells drawn at most (LevelManager::PlayerMaxStackAmount starts here); the count may go higher.
    static constexpr int VisibleStackCap = 100;
    // The largest growth weight (blend shape 1) of a shell and of the pen tip: a full stack's sum.
    static constexpr float MostGrowth = 89.0f;

    // Height of the pen's body holder and vertical scale of the pen tip.
    struct PenTipPose {
        float HolderY;
        float TipScaleY;
    };
    // With no growth: the runner as built.
    static constexpr PenTipPose PenTipAtRest{0.6087f, 0.81f};
    // At full growth (a full visible stack).
    static constexpr PenTipPose PenTipFullStack{2.38f, 3.19f};
};
