/*
 * Runs the particle simulation. Each Update moves, ages and removes the existing particles first,
 * then splits the frame at cycle ends and lets EmitOver turn each slice into a particle count,
 * which Emit spawns one by one. Spawned particles therefore start moving on the next frame. Three
 * flags carry the state: emitting, playing, and finishing, which waits for the list to empty
 * before the stop action runs. Every random number comes from one generator, so the order and
 * number of draws decide what a seeded run looks like.
 */
#include "platform/graphics/ParticleSystem.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace {
// Keeps each pass of the cycle loop in Update moving forward; a looping system with duration 0
// would otherwise never use up the frame time.
constexpr float MinDuration = 0.05f;
// Summing frame times in floats falls short by a few ulps: a 1 s cycle at 60 fps would end on frame 61.
// Times this close to a limit count as having reached it.
constexpr float TimeSlack = 1e-5f;

// SplitMix64: small, fast and good enough for visual noise.
uint64_t NextBits(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

// Members missing from this list take their initialisers in the class, which is what leaves the
// copy stopped and empty. A new setting has to be added here or copies lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), _main(other._main), _emission(other._emission), _shape(other._shape),
      _colorOverLifetime(other._colorOverLifetime), _sizeOverLifetime(other._sizeOverLifetime),
      _useAutoRandomSeed(other._useAutoRandomSeed), _randomSeed(other._randomSeed) {}

float ParticleSystem::NextFloat() {
    // Keeps the top 24 of 64 bits, as many as a float holds exactly, so the result is at least 0
    // and stays below 1 without rounding up.
    return static_cast<float>(NextBits(_rng) >> 40) / static_cast<float>(1ULL << 24);
}

float ParticleSystem::Pick(const MinMax& range) {
    // Equal ends draw no random number, so turning a constant into a range shifts all later draws
    // of a seeded run.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * NextFloat();
}

void ParticleSystem::Play() {
    if (_emitting) return;
    // The auto seed combines two draws from the game's Random, one shifted 16 bits above the
    // other.
    if (!_playing) {
        // A fresh play: new random numbers unless a fixed seed was asked for.
        _rng = _useAutoRandomSeed
                   ? (static_cast<uint64_t>(Random::Range(0, std::numeric_limits<int>::max())) << 16) ^
                         static_cast<uint64_t>(Random::Range(0, 1 << 16))
                   : _randomSeed;
    }
    _playing = true;
    _emitting = true;
    _finishing = false;
    // Only the cycle restarts; particles left from an earlier run stay in the list and live on.
    _time = 0.0f;
    _rateCarry = 0.0f;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    // Read before _playing is cleared: stopping a system that is not playing must not arm the stop
    // action.
    _finishing = _playing;
    _emitting = false;
    _playing = false;
    if (behavior == StopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime();
    // Runs whether or not the system is emitting, so leftover particles still age and die after a
    // stop.
    Simulate(dt);
    if (_emitting) {
        float duration = std::max(_main.duration, MinDuration);
        float remaining = dt;
        // A long frame may cross the end of one or more cycles.
        while (remaining > 0.0f && _emitting) {
            // Cuts the frame at the cycle end. With a looping duration of 1, _time 0.9 and dt 0.3,
            // the first step is 0.1, _time wraps to 0 and the second step emits for the remaining
            // 0.2.
            float step = std::min(remaining, duration - _time);
            EmitOver(_time, step);
            _time += step;
            remaining -= step;
            if (_time >= duration - TimeSlack) {
                if (_main.looping) {
                    _time = 0.0f;
                } else {
                    // Set exactly to the limit, so time() reports the full duration once the cycle
                    // has ended.
                    _time = duration;
                    _emitting = false;
                    _finishing = true;
                }
            }
        }
    }
    // Checked after emission, so particles spawned in the last slice delay the stop action, while
    // a system that ends with none finishes in the same frame.
    if (_finishing && _particles.empty()) {
        _finishing = false;
        _playing = false;
        if (_main.stopAction == StopAction::Disable)
            gameObject()->SetActive(false);
        else if (_main.stopAction == StopAction::Destroy)
            Destroy(gameObject());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || _particles.empty()) return;
    Vector3 gravity(0.0f, -Gravity * _main.gravityModifier, 0.0f);
    // Local particles store velocity in the object's space, so world-down gravity is turned into
    // that space; otherwise it would tilt with the object.
    if (_main.simulationSpace == SimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with modifier 1 and dt 0.1, velocity becomes -0.981 and the particle drops 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Life fraction from 0 to 1; a lifetime of zero counts as fully aged, which avoids
        // dividing by it.
        float t = p.lifetime > 0.0f ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
        p.color =
            _colorOverLifetime.enabled
                ? Multiply(p.startColor, Color::Lerp(_colorOverLifetime.start, _colorOverLifetime.end, t))
                : p.startColor;
        p.size = _sizeOverLifetime.enabled
                     ? p.startSize * Mathf::Lerp(_sizeOverLifetime.start, _sizeOverLifetime.end, t)
                     : p.startSize;
    }
    // erase_if keeps the order of the survivors, which particles() relies on to stay oldest first.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - TimeSlack; });
}

void ParticleSystem::EmitOver(float from, float length) {
    if (!_emission.enabled) return;
    // The rate uses the step length itself: (from + length) - from loses bits as the cycle time grows.
    _rateCarry += std::max(0.0f, _emission.rateOverTime) * length;
    // The same sum by which Update advances _time, so one step's end is the next step's start and
    // a burst on the boundary fires once, in the later step.
    float to = from + length;
    // Only whole particles are emitted and the fraction waits: at rate 25 and steps of 0.1 s, the
    // first step has 2.5 and emits 2, the next has 3.0 and emits 3.
    int count = static_cast<int>(std::floor(_rateCarry));
    _rateCarry -= static_cast<float>(count);
    for (const Burst& b : _emission.bursts)
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            // A burst at 0.5 with 3 cycles and interval 0.1 fires at 0.5, 0.6 and 0.7.
            float at = b.time + static_cast<float>(k) * b.interval;
            // The first step of a cycle starts at 0 and includes it, so a burst at time 0 fires at once.
            if (at >= from && at < to) count += b.count;
        }
    Emit(count);
}

void ParticleSystem::EmitOne() {
    // A full system returns before drawing any random numbers.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    Vector3 position(0.0f), direction = Vec3::forward;
    if (_shape.enabled) {
        switch (_shape.type) {
        case ShapeModule::Type::Cone: {
            // The clamp stops short of 90 degrees, where the tangent grows without bound.
            float spread = std::tan(Mathf::Clamp(_shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            float a = NextFloat() * 2.0f * Mathf::PI;
            float r = std::sqrt(NextFloat()); // uniform over the disc
            Vector2 radial(std::cos(a) * r, std::sin(a) * r);
            // Radius scales only the position. The direction uses the unscaled disc point, so a
            // cone of radius 0 emits from one point and still spreads to the full angle.
            position = Vector3(radial * std::max(0.0f, _shape.radius), 0.0f);
            // Particles lean outwards in proportion to how far out on the disc they start.
            direction = glm::normalize(Vector3(radial * spread, 1.0f));
            break;
        }
        case ShapeModule::Type::Sphere: {
            Vector3 d;
            do { // rejection sampling inside the unit ball
                d = Vector3(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1);
            } while (glm::dot(d, d) > 1.0f);
            position = d * std::max(0.0f, _shape.radius);
            // A point almost at the centre has no usable direction to normalize, so it goes up
            // instead.
            direction = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3::up;
            break;
        }
        case ShapeModule::Type::Box:
            // Offsets run from -0.5 to 0.5 of the box size, centring the box on the object;
            // direction keeps its forward default.
            position = Vector3(NextFloat() - 0.5f, NextFloat() - 0.5f, NextFloat() - 0.5f) * _shape.boxSize;
            break;
        }
    }
    Particle p;
    float speed = Pick(_main.startSpeed);
    // World particles are converted once, at birth, and no longer follow the object; local ones
    // are converted each time WorldPosition is called.
    if (_main.simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.startColor = _main.startColor;
    p.startSize = Pick(_main.startSize);
    p.lifetime = Pick(_main.startLifetime);
    p.age = 0.0f;
    // Simulate will not touch this particle until the next frame, so its first drawn colour and
    // size are set here.
    p.color = _colorOverLifetime.enabled ? Multiply(p.startColor, _colorOverLifetime.start) : p.startColor;
    p.size = _sizeOverLifetime.enabled ? p.startSize * _sizeOverLifetime.start : p.startSize;
    if (p.lifetime <= 0.0f) return; // would die before it is ever drawn
    _particles.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return _main.simulationSpace == SimulationSpace::World ? particle.position
                                                           : transform()->TransformPoint(particle.position);
}
