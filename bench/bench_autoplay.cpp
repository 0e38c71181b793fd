// The bot plays five levels headless in this process, from the boot scene, as `shellstack --headless
// --autoplay --levels 5` does, with fixed 1/60 s frames as fast as the CPU allows. Reports the game time
// played over the wall time taken: the multiple of real time (goal: >= 1,000x). Several runs; the median
// is quoted. Pin it to one core (`make bench` does).
#include "BenchSupport.h"
#include "app/Autoplay.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "support/GameProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int Levels = 5;
constexpr int DefaultRuns = 7;
constexpr float Frame = 1.0f / 60.0f;
constexpr int MaxFrames = 60 * 60 * 10; // ten minutes of game: something is wrong by then

using Clock = std::chrono::steady_clock;

void FreshProcess(const std::filesystem::path& dataDir) {
    ResetGameProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir);
}

struct Run {
    double wallSeconds = 0;
    double gameSeconds = 0;
    int frames = 0;
    int levels = 0;
};

Run PlayFiveLevels(const std::filesystem::path& dataDir) {
    FreshProcess(dataDir);
    Random::InitState(1);
    RegisterContent();
    SceneManager::LoadScene(0);
    Run run;
    AutoplayBot bot(Levels);
    auto start = Clock::now();
    while (!Application::quitRequested() && run.frames < MaxFrames) {
        Engine::Step(Frame);
        ++run.frames;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.gameSeconds = run.frames * static_cast<double>(Frame);
    run.levels = bot.levelsLeft();
    return run;
}
} // namespace

int main(int argc, char** argv) {
    const int runs = bench::CountArgument(argc, argv, "--runs=", DefaultRuns);
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("shellstack-bench-autoplay-" + std::to_string(::getpid()));
    // The bot's summary lines would drown the figures.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    Debug::SetQuiet(true);

    PlayFiveLevels(dataDir); // warm-up: caches, the allocator, the glyph-free content
    std::vector<double> multiples, wall;
    Run last;
    for (int i = 0; i < runs; ++i) {
        last = PlayFiveLevels(dataDir);
        multiples.push_back(last.gameSeconds / last.wallSeconds);
        wall.push_back(last.wallSeconds * 1000.0);
    }
    FreshProcess(dataDir);
    std::filesystem::remove_all(dataDir);

    auto [lo, hi] = std::minmax_element(multiples.begin(), multiples.end());
    std::fprintf(stderr,
                 "bot, %d levels headless (%d levels left, %d frames, %.1f s of game): median %.0f ms wall,\n"
                 "  %.0fx real time (runs: min %.0fx, max %.0fx; goal >= 1000x)\n",
                 Levels, last.levels, last.frames, last.gameSeconds, bench::Median(wall),
                 bench::Median(multiples), *lo, *hi);
    return last.levels == Levels ? 0 : 1;
}
