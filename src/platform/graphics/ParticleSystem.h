#pragma once
// CPU particles: emitted from a shape at a rate over time and in bursts, moved by their velocity and
// gravity, every frame (Update) on scaled game time. Drawn by the ParticleSystemRenderer on the same
// object. Randomness comes from the system's own generator, seeded from the game's Random when a play
// starts (or from randomSeed), so a run with the same game seed repeats exactly, and particles draw no
// numbers from the game's own stream.
//
// States: Play() starts emitting from time 0 (nothing when already emitting). Emission stops by Stop()
// or, without looping, when duration has passed. isPlaying() stays true until Stop() or until a finished
// system's last particle has died. main().stopAction applies when the last particle of a system that was
// stopped or has ended dies (not when the system is disabled). Particles alive after Stop() keep
// moving and ageing until they die; Clear() or StopBehavior::StopEmittingAndClear removes them at once.
// With playOnAwake the system plays whenever it is enabled on an active object; disabling it stops it and
// clears its particles.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class ParticleSystem final : public Behaviour {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class StopAction { None, Disable, Destroy };

    // A value picked uniformly between min and max for each particle (a constant when equal).
    struct MinMax {
        float min = 0.0f, max = 0.0f;
        constexpr MinMax() = default;
        constexpr MinMax(float value) : min(value), max(value) {}
        constexpr MinMax(float low, float high) : min(low), max(high) {}
    };

    struct MainModule {
        float duration = 5.0f; // seconds of one emission cycle (at least 0.05)
        bool looping = true;
        MinMax startLifetime = 5.0f; // seconds
        MinMax startSpeed = 5.0f;    // world units per second along the shape's direction
        MinMax startSize = 1.0f;     // world units
        Color startColor = Color::White();
        float gravityModifier = 0.0f; // times 9.81 units/s² downwards (world -y)
        int maxParticles = 1000;      // emission beyond this many live particles is skipped
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;
        StopAction stopAction = StopAction::None; // once stopped or ended, when the last particle dies
    };

    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 10;
        int cycles = 1;         // how many times per cycle it fires
        float interval = 0.01f; // seconds between those times
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
    };

    // Cone: from a disc of radius in the local xy plane, spreading up to angle degrees around local +z.
    // Sphere: from inside a ball of radius, outwards. Box: from inside a box of boxSize, along local +z.
    struct ShapeModule {
        enum class Type { Cone, Sphere, Box };
        bool enabled = true;
        Type type = Type::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
        Vector3 boxSize{1.0f, 1.0f, 1.0f};
    };

    // Multiplies the start colour / size by a blend from start to end over each particle's life.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::White();
        Color end = Color::White();
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f;
        float end = 1.0f;
    };

    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity; // in the simulation space
        Color startColor;
        Color color; // current
        float startSize;
        float size; // current
        float lifetime;
        float age;
    };

    ParticleSystem() = default;
    // Copies the settings only: the copy starts stopped, without particles, and draws its own seed.
    ParticleSystem(const ParticleSystem& other);

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    const EmissionModule& emission() const { return _emission; }
    ShapeModule& shape() { return _shape; }
    const ShapeModule& shape() const { return _shape; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    SizeOverLifetimeModule& sizeOverLifetime() { return _sizeOverLifetime; }

    // With the auto seed off, every play starts from randomSeed() and repeats the same particles.
    bool useAutoRandomSeed() const { return _useAutoRandomSeed; }
    void SetUseAutoRandomSeed(bool value) { _useAutoRandomSeed = value; }
    uint64_t randomSeed() const { return _randomSeed; }
    void SetRandomSeed(uint64_t seed) { _randomSeed = seed; }

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear() { _particles.clear(); }
    // Emits count particles now, playing or not (maxParticles still applies).
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    // Seconds into the current cycle.
    float time() const { return _time; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Oldest first.
    const std::vector<Particle>& particles() const { return _particles; }
    Vector3 WorldPosition(const Particle& particle) const;

    static constexpr float Gravity = 9.81f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Simulate(float dt);
    void EmitOver(float from, float length);
    void EmitOne();
    float NextFloat();
    float Pick(const MinMax& range);

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    SizeOverLifetimeModule _sizeOverLifetime;
    bool _useAutoRandomSeed = true;
    uint64_t _randomSeed = 0;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    bool _finishing = false; // stopped or ended: the stop action waits for the last particle
    float _time = 0.0f;
    float _rateCarry = 0.0f;
    uint64_t _rng = 0x9e3779b97f4a7c15ULL;
};
