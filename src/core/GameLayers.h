#pragma once
// The physics layers the game gives meaning to. Layer numbers are part of the level data contract, so
// every place that sets or checks a layer names it from here.
class GameLayers {
public:
    GameLayers() = delete;

    // Default layer; a trigger that has acted, and a piece spawned into a stack, move here so that
    // they no longer meet the runner.
    static constexpr int Default = 0;
    // The pen tip of a beaten enemy runner after it is flung away.
    static constexpr int FlungEnemyPenTip = 1;
    // A collider of the runner's rig that enemy runners and money pickups accept like the runner.
    static constexpr int RunnerRig = 4;
    // Road surfaces; the runner's ground ray looks this layer up by its name "UI".
    static constexpr int Road = 5;
    // The runner; every course element reacts to contacts from this layer.
    static constexpr int Player = 8;
    // Enemy runners; one that reaches the finish wall is destroyed.
    static constexpr int EnemyRunner = 12;
    // Finish-ground triggers of the end-game strip: +0.1 finish multiplier each.
    static constexpr int FinishGround = 17;
    // The finish-end trigger: wins the level.
    static constexpr int FinishEnd = 18;
    // A collider of the runner's rig accepted like the runner by enemy runners and money pickups, and by
    // jump pads while the runner is on the end-game strip.
    static constexpr int StripRig = 19;
};
