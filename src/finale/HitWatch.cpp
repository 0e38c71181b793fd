/*
 * Compares the level's totals with those kept from the previous poll.
 */
#include "finale/HitWatch.h"

#include "core/LevelStats.h"

bool HitWatch::Poll() {
    const int hazards = LevelStats::Get(LevelStats::Cause::ToHazards);
    const int enemies = LevelStats::Get(LevelStats::Cause::ToEnemies);
    const int crashed = LevelStats::gates().crashed;
    // The stored totals are replaced on each poll, so one hit is reported once.
    const bool hit = _started && (hazards > _hazards || enemies > _enemies || crashed > _crashed);
    _started = true;
    _hazards = hazards;
    _enemies = enemies;
    _crashed = crashed;
    return hit;
}
