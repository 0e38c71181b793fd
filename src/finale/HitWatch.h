#pragma once
// Notices the runner being hit between two looks: pieces lost to a hazard or to an enemy it could not
// beat, or a gate it crashed into. Reads the level's running totals (LevelStats), so it changes nothing.
class HitWatch {
public:
    // True when a hit happened since the last call; the first call only takes the totals.
    bool Poll();

private:
    bool _started = false;
    int _hazards = 0, _enemies = 0, _crashed = 0;
};
