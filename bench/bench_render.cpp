// Frames per second drawn in a real window, as the desktop loop does it: one engine step (the renderer draws
// in it) and a buffer swap per frame, fixed 1/60 s game steps, as fast as the machine allows.
//   BM_RenderLevel: a level played by the autoplay bot from the tap to the end of the level: level 1 with
//     pieces added to the stack (as the development keys add them) until it carries 100 shells, and level
//     10 as the bot plays it. Prints the mean fps and the fps of the slowest second of play (60
//     consecutive frames), and beside them the figure the in-game frame-rate display (FPSDisplay, the
//     `--fps` overlay) gives for the same frames: the mean and the lowest of its half-second readings.
//   BM_RenderDemoScene: the "Render Demo" scene (road, runner with a stack of shells, labels, HUD), 300
//     frames per run.
// Goal: 60 fps mean and 50 fps in the slowest second at 1080 x 1920 on Mesa's software renderer with two
// cores. The program keeps itself on two processors (the first two it may use) unless
// SHELLSTACK_BENCH_ALL_CPUS is set; run it under Xvfb (scripts/run-bench starts one).
// SHELLSTACK_BENCH_WHOLE_STACK draws the level's stack with every shell whole, for comparison.
// SHELLSTACK_BENCH_LEVEL_FRAMES=N ends each level run after N frames of play (quick A/B runs);
// SHELLSTACK_BENCH_SHOTS=DIR writes a picture of every 300th frame of the level runs there.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/RenderDemoScene.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "player/NestedShellCulling.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "render/GlRenderer.h"
#include "render/Window.h"
#include "ui/FPSDisplay.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int FramesPerRun = 300;
constexpr int WarmUpFrames = 30;
constexpr int FramesPerSecond = 60;
constexpr int StackGoal = 100;
constexpr float SecondsBetweenPieces = 0.25f;
constexpr int MaxLevelFrames = 90 * FramesPerSecond;

using Clock = std::chrono::steady_clock;

struct Surface {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

bool Open(benchmark::State& state, Surface& s) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.title = "Shellstack render benchmark";
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.resizable = false;
    std::string error;
    s.window = Window::Open(options, error);
    if (s.window) s.renderer = GlRenderer::Create(s.window.get(), error);
    if (!s.renderer) {
        state.SkipWithError(("no window or renderer: " + error).c_str());
        return false;
    }
    Engine::Reset();
    Engine::AddSystem(s.renderer.get(), 100000);
    return true;
}

void Close(Surface& s) {
    Engine::RemoveSystem(s.renderer.get());
    Engine::Reset();
}

void Frame(Surface& s) {
    Engine::Step(1.0f / FramesPerSecond);
    s.window->Swap();
}

// Shells the runner's stack draws now.
int ShellCount() {
    PlayerStackController* stack = FindObjectOfType<PlayerStackController>();
    return stack && stack->StackHolder ? stack->StackHolder->childCount() : 0;
}

void BM_RenderLevel(benchmark::State& state) {
    Surface s;
    if (!Open(state, s)) return;
    auto dir =
        std::filesystem::temp_directory_path() / ("shellstack-bench-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir);
    Application::ResetQuit();
    Random::InitState(1);
    const int levelNumber = static_cast<int>(state.range(2));
    const bool growStack = state.range(3) != 0;
    PersistData::Instance() = PersistData();
    PersistData::Instance().CurrentLevel = levelNumber; // the boot scene opens this level
    PersistData::Instance().LevelCounter = levelNumber;
    RegisterContent();
    SceneManager::LoadScene(0);
    auto bot = std::make_unique<AutoplayBot>(1);

    // Until the bot's tap sets the runner going: loading, first uploads.
    int waited = 0;
    while (PlayerController::PlayerState != PlayerController::PlayerStates::Run && waited++ < MaxLevelFrames)
        Frame(s);
    s.renderer->WaitForGpu();

    std::vector<double> frameSeconds;
    // The in-game display, fed this loop's measured frame times (the game steps a fixed 1/60 s here).
    FPSDisplay display;
    display.timeleft = display.updateInterval;
    std::vector<float> displayReadings;
    int peakShells = 0, shells = 0;
    // For comparison: every shell drawn whole, as before the stack drew only what can be seen.
    const bool wholeStack = std::getenv("SHELLSTACK_BENCH_WHOLE_STACK") != nullptr;
    int frameCap = MaxLevelFrames;
    if (const char* cap = std::getenv("SHELLSTACK_BENCH_LEVEL_FRAMES"))
        frameCap = std::clamp(std::atoi(cap), 1, MaxLevelFrames);
    const char* shots = std::getenv("SHELLSTACK_BENCH_SHOTS");
    for (auto _ : state) {
        float nextPiece = Time::GameTime();
        while (!Application::quitRequested() && static_cast<int>(frameSeconds.size()) < frameCap) {
            auto start = Clock::now();
            LevelManager* level = LevelManager::Instance();
            PlayerController* player = level ? FindObjectOfType<PlayerController>() : nullptr;
            if (growStack && player && PlayerController::PlayerState == PlayerController::PlayerStates::Run &&
                player->PlayerLevel < StackGoal && Time::GameTime() >= nextPiece) {
                level->SpawnCollectable(1);
                nextPiece = Time::GameTime() + SecondsBetweenPieces;
            }
            if (wholeStack)
                for (NestedShellCulling* c : FindObjectsOfType<NestedShellCulling>())
                    c->SetEnabled(false);
            if (player) peakShells = std::max(peakShells, player->PlayerLevel);
            if (level) shells = std::max(shells, ShellCount());
            Frame(s);
            frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            if (shots && frameSeconds.size() % 300 == 0) {
                std::string file = std::string(shots) + "/level" + std::to_string(levelNumber) + "-frame" +
                                   std::to_string(frameSeconds.size()) + ".png";
                std::string error;
                if (!s.renderer->ReadPixels().WritePng(file, error))
                    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            }
            // Readings of play only: behind an offer or an ad the game clock stands and the display reads 0.
            if (display.Sample(static_cast<float>(frameSeconds.back()), Time::TimeScale()) &&
                PlayerController::PlayerState == PlayerController::PlayerStates::Run &&
                display.CurrentFPS() > 0.0f)
                displayReadings.push_back(display.CurrentFPS());
        }
        s.renderer->WaitForGpu();
    }
    double total = 0.0, slowest = 0.0;
    for (double f : frameSeconds)
        total += f;
    for (size_t i = 0; i + FramesPerSecond <= frameSeconds.size(); i += FramesPerSecond) {
        double second = 0.0;
        for (size_t k = i; k < i + FramesPerSecond; ++k)
            second += frameSeconds[k];
        slowest = std::max(slowest, second);
    }
    state.counters["fps"] = total > 0.0 ? static_cast<double>(frameSeconds.size()) / total : 0.0;
    state.counters["lowest_second_fps"] = slowest > 0.0 ? FramesPerSecond / slowest : 0.0;
    double readingsSum = 0.0;
    for (float r : displayReadings)
        readingsSum += r;
    state.counters["display_fps"] =
        displayReadings.empty() ? 0.0 : readingsSum / static_cast<double>(displayReadings.size());
    state.counters["display_lowest_fps"] =
        displayReadings.empty() ? 0.0 : *std::min_element(displayReadings.begin(), displayReadings.end());
    state.counters["peak_shells"] = shells;
    state.counters["frames"] = static_cast<double>(frameSeconds.size());
    state.counters["peak_count"] = peakShells;
    state.counters["draws"] = s.renderer->stats().drawCalls;
    state.counters["triangles"] = s.renderer->stats().triangles;
    state.SetLabel(s.window->glRenderer());
    bot.reset();
    Application::ResetQuit();
    Close(s);
    std::filesystem::remove_all(dir);
}

void BM_RenderDemoScene(benchmark::State& state) {
    Surface s;
    if (!Open(state, s)) return;
    Random::InitState(1);
    RenderDemoScene::Register();
    SceneManager::LoadScene(RenderDemoScene::Name);
    for (int i = 0; i < WarmUpFrames; ++i)
        Frame(s);
    s.renderer->WaitForGpu();

    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < FramesPerRun; ++i)
            Frame(s);
        s.renderer->WaitForGpu();
        frames += FramesPerRun;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.renderer->stats().drawCalls;
    state.counters["triangles"] = s.renderer->stats().triangles;
    state.SetLabel(s.window->glRenderer());
    Close(s);
}

// Keeps the process on the first two processors it may use.
void PinToTwoCores() {
    if (std::getenv("SHELLSTACK_BENCH_ALL_CPUS")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    std::string which;
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            if (n++ > 0) which += ',';
            which += std::to_string(cpu);
        }
    if (sched_setaffinity(0, sizeof(two), &two) == 0)
        std::fprintf(stderr, "bench_render: pinned to processors %s\n", which.c_str());
}
} // namespace

BENCHMARK(BM_RenderLevel)
    ->Args({1080, 1920, 1, 1})
    ->Args({1080, 1920, 10, 0})
    ->ArgNames({"w", "h", "level", "grow"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RenderDemoScene)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    PinToTwoCores();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
