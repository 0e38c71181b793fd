// Frames per second of the "Render Demo" scene (road, runner with a stack of shells, labels, HUD) drawn in
// a real window, as the desktop loop does it: one engine step (the renderer draws in it) and a buffer swap
// per frame, 300 frames per run. The goal is 60 fps at 1080 x 1920 on Mesa's software renderer with two
// cores: `taskset -c 0,1 build-gl-bench/bench_render` under Xvfb (scripts/run-bench starts one).
#include "content/RenderDemoScene.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "render/GlRenderer.h"
#include "render/Window.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {
constexpr int FramesPerRun = 300;
constexpr int WarmUpFrames = 30;

void BM_RenderDemoScene(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.title = "Shellstack render benchmark";
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.resizable = false;
    std::string error;
    auto window = Window::Open(options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto renderer = GlRenderer::Create(window.get(), error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    Engine::Reset();
    Engine::AddSystem(renderer.get(), 100000);
    Random::InitState(1);
    RenderDemoScene::Register();
    SceneManager::LoadScene(RenderDemoScene::Name);
    for (int i = 0; i < WarmUpFrames; ++i) {
        Engine::Step(1.0f / 60.0f);
        window->Swap();
    }
    renderer->WaitForGpu();

    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < FramesPerRun; ++i) {
            Engine::Step(1.0f / 60.0f);
            window->Swap();
        }
        renderer->WaitForGpu();
        frames += FramesPerRun;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
    state.SetLabel(window->glRenderer());
    Engine::RemoveSystem(renderer.get());
    Engine::Reset();
}
} // namespace

BENCHMARK(BM_RenderDemoScene)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
