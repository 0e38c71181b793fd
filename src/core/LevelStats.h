#pragma once
// Per-level tallies of where the runner's pieces went, for the bot's level report and the level-design
// checks: counted where a course element changes the stack, reset when a runner is created.
#include <array>
#include <cstddef>

class LevelStats {
public:
    enum class Cause { FromEnemies, ToEnemies, ToHazards, ToBridges, FromGroups, Count };
    // Gates never take pieces; what they see is counted apart.
    struct Gates {
        int passed = 0;
        int crashed = 0;
        // Sum of the costs of the gates passed: what the stack had to carry through them.
        float costsMet = 0.0f;
    };

    LevelStats() = delete;

    // Adds pieces (negative or zero amounts are ignored).
    static void Add(Cause cause, int pieces);
    static int Get(Cause cause);
    static void GatePassed(float cost);
    static void GateCrashed();
    static const Gates& gates() { return _gates; }
    static void Reset();

private:
    static std::array<int, static_cast<std::size_t>(Cause::Count)> _pieces;
    static Gates _gates;
};
