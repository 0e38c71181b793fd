// 64,000 float tweens stepped one frame at a time, with our tween engine and with tweeny, in one process.
// Reports ns per tween per frame for update and for creation, heap allocations per creation once the
// pool is warm, and the update ratio tweeny / ours. Goals: update <= 10 ns per tween, >= 3x faster than
// tweeny, no heap allocation per creation when warm.
//
// The machine is shared and its speed drifts, so the two sides run in alternating rounds (ours first in
// even rounds, tweeny first in odd ones), each round timing a batch of frames of every case, and the
// figures are the medians over the rounds; the ratio is the median of the rounds' own ratios, so each
// comparison is between runs seconds apart. Pin it to one core (`make bench` does).
//
// Our update is measured in two cases: a quiet frame (no Object destroyed since the last one, so value
// tweens skip looking up their targets), and a frame after some Object was destroyed, every tween on a
// target of its own, the targets in shuffled order (every target looked up, in no useful memory order:
// the worst case).
#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint> // tweeny's header needs it and does not include it
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

namespace {
std::atomic<size_t> g_allocations{0};
} // namespace

// Every heap allocation in the program goes through here, so the bench can count them. (GCC 12 warns
// about malloc/free pairing once these are inlined into callers; the pairing is right.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
constexpr int TweenCount = 64000;
constexpr float Frame = 1.0f / 60.0f;
constexpr float LongDuration = 100000.0f; // seconds: nothing completes while the bench runs
constexpr int TweenyDuration = 60000;     // milliseconds: its durations are 16-bit
constexpr int DefaultRounds = 21;
constexpr int FramesPerRound = 40;

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Our side: 64,000 float tweens, each on a target of its own; tween i animates targets[order[i]].
class OurWorld {
public:
    OurWorld() : _targets(TweenCount), _values(TweenCount, 0.0f), _order(TweenCount) {
        std::iota(_order.begin(), _order.end(), 0);
        std::mt19937 random(12345);
        std::shuffle(_order.begin(), _order.end(), random);
        Engine::Reset();
        SceneManager::CreateScene("Bench");
    }
    ~OurWorld() { Engine::Reset(); }

    void CreateAll() {
        for (int i = 0; i < TweenCount; ++i) {
            float* p = &_values[static_cast<size_t>(i)];
            Object* target = &_targets[static_cast<size_t>(_order[static_cast<size_t>(i)])];
            Tweens::To(
                target, [p] { return *p; }, [p](float v) { *p = v; }, 1.0f, LongDuration);
        }
    }
    void KillAllAndRecycle() {
        for (Object& target : _targets)
            Tweens::Kill(&target);
        Engine::Step(Frame); // the frame's tween phases return the killed slots to the pool
    }
    // ns per tween per frame over frames frames; afterDestroy: some Object dies before each frame.
    double Update(int frames, bool afterDestroy) {
        double ns = 0.0;
        for (int f = 0; f < frames; ++f) {
            if (afterDestroy) delete new Object; // any Object at all, outside the timed part
            auto start = Clock::now();
            Engine::Step(Frame);
            ns += NsSince(start);
            benchmark::DoNotOptimize(_values.data());
            benchmark::ClobberMemory();
        }
        return ns / (double(TweenCount) * frames);
    }

private:
    std::vector<Object> _targets;
    std::vector<float> _values;
    std::vector<int> _order;
};

class TweenyWorld {
public:
    TweenyWorld() : _values(TweenCount, 0.0f) { _tweens.reserve(TweenCount); }
    void CreateAll() {
        for (int i = 0; i < TweenCount; ++i)
            _tweens.push_back(
                tweeny::from(0.0f).to(1.0f).during(TweenyDuration).via(tweeny::easing::quadraticOut));
    }
    void Clear() { _tweens.clear(); }
    double Update(int frames) {
        double ns = 0.0;
        for (int f = 0; f < frames; ++f) {
            auto start = Clock::now();
            for (int i = 0; i < TweenCount; ++i)
                _values[static_cast<size_t>(i)] = _tweens[static_cast<size_t>(i)].step(16);
            ns += NsSince(start);
            benchmark::DoNotOptimize(_values.data());
            benchmark::ClobberMemory();
        }
        return ns / (double(TweenCount) * frames);
    }

private:
    std::vector<tweeny::tween<float>> _tweens;
    std::vector<float> _values;
};

struct Round {
    double oursQuiet, oursAfterDestroy, oursCreate, oursAllocations;
    double tweeny, tweenyCreate, tweenyAllocations;
};

// Creation, then the update batches, of one side. Creation is timed into a warm pool (ours) or a
// reserved vector (tweeny), so neither pays for growing its storage.
void RunOurs(OurWorld& world, Round& r) {
    size_t before = g_allocations.load(std::memory_order_relaxed);
    auto start = Clock::now();
    world.CreateAll();
    r.oursCreate = NsSince(start) / TweenCount;
    r.oursAllocations = double(g_allocations.load(std::memory_order_relaxed) - before) / TweenCount;
    Engine::Step(Frame); // every tween reads its start value
    r.oursQuiet = world.Update(FramesPerRound, false);
    r.oursAfterDestroy = world.Update(FramesPerRound, true);
    world.KillAllAndRecycle();
}

void RunTweeny(TweenyWorld& world, Round& r) {
    size_t before = g_allocations.load(std::memory_order_relaxed);
    auto start = Clock::now();
    world.CreateAll();
    r.tweenyCreate = NsSince(start) / TweenCount;
    r.tweenyAllocations = double(g_allocations.load(std::memory_order_relaxed) - before) / TweenCount;
    r.tweeny = world.Update(FramesPerRound);
    world.Clear();
}

void Print(const char* what, const std::vector<double>& v, const char* unit) {
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    std::printf("  %-34s median %7.2f %s   (rounds: min %.2f, max %.2f)\n", what, bench::Median(v), unit, *lo,
                *hi);
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = bench::CountArgument(argc, argv, "--rounds=", DefaultRounds);

    OurWorld ours;
    TweenyWorld tweeny;
    // Warm both sides up once: our pool grows to its working size, tweeny's vector is reserved.
    {
        Round warm{};
        RunOurs(ours, warm);
        RunTweeny(tweeny, warm);
    }
    std::vector<Round> results;
    for (int i = 0; i < rounds; ++i) {
        Round r{};
        if (i % 2 == 0) {
            RunOurs(ours, r);
            RunTweeny(tweeny, r);
        } else {
            RunTweeny(tweeny, r);
            RunOurs(ours, r);
        }
        results.push_back(r);
    }

    auto column = [&](double Round::*field) {
        std::vector<double> v;
        for (const Round& r : results)
            v.push_back(r.*field);
        return v;
    };
    auto ratio = [&](double Round::*mine) {
        std::vector<double> v;
        for (const Round& r : results)
            v.push_back(r.tweeny / (r.*mine));
        return v;
    };
    std::printf("%d float tweens, %d alternating rounds of %d frames each side:\n", TweenCount, rounds,
                FramesPerRound);
    Print("update, ours, quiet frame", column(&Round::oursQuiet), "ns/tween");
    Print("update, ours, after a destroy", column(&Round::oursAfterDestroy), "ns/tween");
    Print("update, tweeny", column(&Round::tweeny), "ns/tween");
    Print("tweeny/ours, quiet frame", ratio(&Round::oursQuiet), "x");
    Print("tweeny/ours, after a destroy", ratio(&Round::oursAfterDestroy), "x");
    Print("create, ours", column(&Round::oursCreate), "ns/tween");
    Print("create, tweeny", column(&Round::tweenyCreate), "ns/tween");
    std::printf("  heap allocations per creation, warm: ours %.3f, tweeny %.3f (median)\n",
                bench::Median(column(&Round::oursAllocations)),
                bench::Median(column(&Round::tweenyAllocations)));
    std::printf("  goals: update <= 10 ns/tween, tweeny/ours >= 3x, no allocation per creation\n");
    return 0;
}
