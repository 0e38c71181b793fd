// 64,000 float tweens, created and stepped one frame, with our tween engine and with tweeny side by side.
// Reports ns per tween for update and creation, heap allocations per creation once the pool is warm, and
// the update ratio tweeny / ours. Goals: update <= 10 ns per tween, >= 3x faster than tweeny, no heap
// allocation per creation when warm.
//
// Our update is measured twice: in a quiet frame (no Object destroyed since the last one, so value tweens
// skip looking up their targets), and in a frame after some Object was destroyed with every tween on a
// target of its own (every target looked up: the worst case).
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/tween/Tweens.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint> // tweeny's header needs it and does not include it
#include <cstdio>
#include <cstdlib>
#include <new>
#include <tweeny/tweeny.h>
#include <utility>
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

using Clock = std::chrono::steady_clock;

struct Figures {
    double nsPerTween = 0;
    double allocationsPerTween = 0;
};
Figures g_oursUpdate, g_oursUpdateAfterDestroy, g_tweenyUpdate, g_oursCreate, g_tweenyCreate;

// Seconds per tween of the measured time, shown with its SI prefix (n = ns).
benchmark::Counter PerTween() {
    return benchmark::Counter(TweenCount,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Keep(Figures& f, double ns, double allocations) {
    if (f.nsPerTween == 0 || ns < f.nsPerTween) f.nsPerTween = ns;
    f.allocationsPerTween = allocations;
}

struct OurWorld {
    GameObject* holder = nullptr;
    std::vector<Object> ownTargets; // one per tween, when asked for
    std::vector<float> values = std::vector<float>(TweenCount, 0.0f);

    explicit OurWorld(bool targetPerTween = false) : ownTargets(targetPerTween ? TweenCount : 0) {
        Engine::Reset();
        SceneManager::CreateScene("Bench");
        holder = GameObject::New("Holder");
    }
    ~OurWorld() { Engine::Reset(); }

    void CreateAll() {
        for (int i = 0; i < TweenCount; ++i) {
            float* p = &values[i];
            Object* target = ownTargets.empty() ? holder : &ownTargets[i];
            Tweens::To(
                target, [p] { return *p; }, [p](float v) { *p = v; }, 1.0f, LongDuration);
        }
    }
    void KillAllAndRecycle() {
        Tweens::Kill(holder);
        Engine::Step(Frame); // the frame's tween phases return the killed slots to the pool
    }
};

std::vector<tweeny::tween<float>> MakeTweeny() {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(TweenyDuration).via(tweeny::easing::quadraticOut));
    return tweens;
}

// Both sides use the same ease (quadratic out, our default) and write each value to memory.
void UpdateOurs(benchmark::State& state, bool afterDestroy, Figures& figures) {
    OurWorld world(afterDestroy);
    world.CreateAll();
    Engine::Step(Frame); // every tween reads its start value
    Clock::duration spent{};
    for (auto _ : state) {
        if (afterDestroy) {
            state.PauseTiming();
            delete new Object; // any Object at all
            state.ResumeTiming();
        }
        auto start = Clock::now();
        Engine::Step(Frame);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(world.values.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_tween"] = PerTween();
    Keep(figures,
         std::chrono::duration<double, std::nano>(spent).count() / (double(TweenCount) * state.iterations()),
         0);
}

void BM_UpdateOurs(benchmark::State& state) {
    UpdateOurs(state, false, g_oursUpdate);
}
void BM_UpdateOursAfterDestroy(benchmark::State& state) {
    UpdateOurs(state, true, g_oursUpdateAfterDestroy);
}

void BM_UpdateTweeny(benchmark::State& state) {
    auto tweens = MakeTweeny();
    std::vector<float> values(TweenCount, 0.0f);
    Clock::duration spent{};
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < TweenCount; ++i)
            values[i] = tweens[i].step(16);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_tween"] = PerTween();
    Keep(g_tweenyUpdate,
         std::chrono::duration<double, std::nano>(spent).count() / (double(TweenCount) * state.iterations()),
         0);
}

void BM_CreateOurs(benchmark::State& state) {
    OurWorld world;
    world.CreateAll(); // warm the pool up to its working size
    world.KillAllAndRecycle();
    Clock::duration spent{};
    size_t allocations = 0;
    for (auto _ : state) {
        size_t before = g_allocations.load(std::memory_order_relaxed);
        auto start = Clock::now();
        world.CreateAll();
        spent += Clock::now() - start;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        world.KillAllAndRecycle();
        state.ResumeTiming();
    }
    double created = double(TweenCount) * state.iterations();
    state.counters["per_tween"] = PerTween();
    state.counters["allocs/tween"] = double(allocations) / created;
    Keep(g_oursCreate, std::chrono::duration<double, std::nano>(spent).count() / created,
         double(allocations) / created);
}

void BM_CreateTweeny(benchmark::State& state) {
    Clock::duration spent{};
    size_t allocations = 0;
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TweenCount);
    for (auto _ : state) {
        size_t before = g_allocations.load(std::memory_order_relaxed);
        auto start = Clock::now();
        for (int i = 0; i < TweenCount; ++i)
            tweens.push_back(
                tweeny::from(0.0f).to(1.0f).during(TweenyDuration).via(tweeny::easing::quadraticOut));
        spent += Clock::now() - start;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
    double created = double(TweenCount) * state.iterations();
    state.counters["per_tween"] = PerTween();
    state.counters["allocs/tween"] = double(allocations) / created;
    Keep(g_tweenyCreate, std::chrono::duration<double, std::nano>(spent).count() / created,
         double(allocations) / created);
}
} // namespace

BENCHMARK(BM_UpdateOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOursAfterDestroy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateTweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateTweeny)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%d float tweens, best run of each:\n", TweenCount);
    const std::pair<const char*, Figures> ours[] = {{"quiet frame", g_oursUpdate},
                                                    {"after a destroy", g_oursUpdateAfterDestroy}};
    for (const auto& [label, figures] : ours) {
        if (figures.nsPerTween <= 0 || g_tweenyUpdate.nsPerTween <= 0) continue;
        std::printf("  update, %-15s ours %.2f ns/tween, tweeny %.2f ns/tween, tweeny/ours %.2fx "
                    "(goal: ours <= 10 ns, >= 3x)\n",
                    label, figures.nsPerTween, g_tweenyUpdate.nsPerTween,
                    g_tweenyUpdate.nsPerTween / figures.nsPerTween);
    }
    if (g_oursCreate.nsPerTween > 0 && g_tweenyCreate.nsPerTween > 0) {
        std::printf("  create  ours %.2f ns/tween, tweeny %.2f ns/tween\n", g_oursCreate.nsPerTween,
                    g_tweenyCreate.nsPerTween);
        std::printf("  heap allocations per creation, warm: ours %.3f, tweeny %.3f (goal: ours 0)\n",
                    g_oursCreate.allocationsPerTween, g_tweenyCreate.allocationsPerTween);
    }
    return 0;
}
