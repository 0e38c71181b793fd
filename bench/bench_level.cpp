// Two figures of a level simulated headless in this process, with fixed 1/60 s frames as fast as the CPU
// allows (pin it to one core; `make bench` does):
//  1. the bot playing level 10 (a save at level 10, the boot scene first) to its end, the end-game strip
//     and the level-end screen included, as a multiple of real time (goal: >= 500x); several runs, the
//     median is quoted;
//  2. the heaviest frame of the 21 levels played in order from a fresh record (goal: < 2 ms), level by
//     level as the bot's report numbers them. A frame in which a scene is built is counted apart (the
//     level's load), since a player sees it behind the loading, not in play. Beside each heaviest play
//     frame stands the processor time it took: a frame that took much longer waited (on the disk, for a
//     save), and the heaviest play frame by processor time is given too.
#include "BenchSupport.h"
#include "app/Autoplay.h"
#include "content/Content.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int DefaultRuns = 5;
constexpr float Frame = 1.0f / 60.0f;
constexpr int MaxFrames = 60 * 60 * 60; // an hour of game: something is wrong by then
constexpr int Levels = 21;

using Clock = std::chrono::steady_clock;

// This thread's processor time, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FreshProcess(const std::filesystem::path& dataDir, const char* save) {
    ResetGameProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    if (save) std::ofstream(dataDir / "Persist Brevlon") << save;
    Application::SetPersistentDataPath(dataDir);
    Random::InitState(1);
    RegisterContent();
    SceneManager::LoadScene(0);
}

struct LevelRun {
    double wallSeconds = 0;
    int frames = 0;
    int levelsLeft = 0;
};

LevelRun PlayLevelTen(const std::filesystem::path& dataDir) {
    FreshProcess(dataDir, R"({"CurrentLevel":10,"LevelCounter":10})");
    LevelRun run;
    AutoplayBot bot(1);
    const auto start = Clock::now();
    while (!Application::quitRequested() && run.frames < MaxFrames) {
        Engine::Step(Frame);
        ++run.frames;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.levelsLeft = bot.levelsLeft();
    return run;
}

// A level's slowest frames: while the runner is on its way (running, swinging, on the finish wall and
// the strip), and the others — the frames before the start tap and after the end (the level-end screens,
// the saves, which wait for the disk) — and the frame its scene is built.
struct Heaviest {
    double playMs = 0, otherMs = 0, loadMs = 0;
    double playCpuMs = 0;     // the processor time of the heaviest play frame
    double mostPlayCpuMs = 0; // the most processor time of any play frame
    int playFrames = 0;
    int atFrame = 0;        // the heaviest play frame's number within the level's play
    const char* other = ""; // the runner's state after the heaviest other frame
};

bool InPlay(PlayerController::PlayerStates state) {
    using S = PlayerController::PlayerStates;
    return state == S::Run || state == S::OnSwing || state == S::OnFinishWall || state == S::Hold;
}

// Every frame of the 21 levels timed; the slowest one of each level, split into play and load frames.
std::vector<Heaviest> TimeEveryFrame(const std::filesystem::path& dataDir, int& levelsLeft) {
    FreshProcess(dataDir, nullptr);
    std::vector<Heaviest> levels(Levels + 2);
    AutoplayBot bot(Levels);
    for (int frame = 0; !Application::quitRequested() && frame < MaxFrames; ++frame) {
        const int level = std::clamp(PersistData::Instance().CurrentLevel, 0, Levels + 1);
        const Scene* before = SceneManager::GetActiveScene();
        const double cpuStart = ThreadCpuMs();
        const auto start = Clock::now();
        Engine::Step(Frame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double cpuMs = ThreadCpuMs() - cpuStart;
        Heaviest& h = levels[static_cast<size_t>(level)];
        if (SceneManager::GetActiveScene() != before) {
            h.loadMs = std::max(h.loadMs, ms);
        } else if (InPlay(PlayerController::PlayerState)) {
            if (ms > h.playMs) {
                h.playMs = ms;
                h.playCpuMs = cpuMs;
                h.atFrame = h.playFrames;
            }
            h.mostPlayCpuMs = std::max(h.mostPlayCpuMs, cpuMs);
            ++h.playFrames;
        } else if (ms > h.otherMs) {
            h.otherMs = ms;
            h.other = PlayerController::StateName(PlayerController::PlayerState);
        }
    }
    levelsLeft = bot.levelsLeft();
    return levels;
}
} // namespace

int main(int argc, char** argv) {
    const int runs = bench::CountArgument(argc, argv, "--runs=", DefaultRuns);
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("shellstack-bench-level-" + std::to_string(::getpid()));
    // The bot's summary lines would drown the figures.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    Debug::SetQuiet(true);

    PlayLevelTen(dataDir); // warm-up: caches, the allocator
    std::vector<double> multiples, wall;
    LevelRun last;
    for (int i = 0; i < runs; ++i) {
        last = PlayLevelTen(dataDir);
        multiples.push_back(last.frames * static_cast<double>(Frame) / last.wallSeconds);
        wall.push_back(last.wallSeconds * 1000.0);
    }
    auto [lo, hi] = std::minmax_element(multiples.begin(), multiples.end());
    std::fprintf(
        stderr,
        "bot, level 10 headless to its end, strip included (%d frames, %.1f s of game): median %.0f ms "
        "wall,\n  %.0fx real time (runs: min %.0fx, max %.0fx; goal >= 500x)\n",
        last.frames, last.frames * static_cast<double>(Frame), bench::Median(wall), bench::Median(multiples),
        *lo, *hi);

    int levelsLeft = 0;
    const std::vector<Heaviest> levels = TimeEveryFrame(dataDir, levelsLeft);
    double worst = 0, worstCpu = 0;
    int worstLevel = 0, worstCpuLevel = 0;
    std::fprintf(stderr, "heaviest frame per level, ms: in play (its processor time; at play frame) / other "
                         "frames (runner) / the frame its scene is built\n");
    for (int n = 1; n <= Levels; ++n) {
        const Heaviest& h = levels[static_cast<size_t>(n)];
        std::fprintf(stderr, "  level %2d: %6.3f (%6.3f; %4d of %4d) / %7.2f (%s) / %6.2f\n", n, h.playMs,
                     h.playCpuMs, h.atFrame, h.playFrames, h.otherMs, h.other, h.loadMs);
        if (h.playMs > worst) worst = h.playMs, worstLevel = n;
        if (h.mostPlayCpuMs > worstCpu) worstCpu = h.mostPlayCpuMs, worstCpuLevel = n;
    }
    std::fprintf(stderr, "heaviest frame in play of the %d levels: %.3f ms in level %d (goal < 2 ms)\n",
                 Levels, worst, worstLevel);
    std::fprintf(stderr, "most processor time of a frame in play: %.3f ms in level %d\n", worstCpu,
                 worstCpuLevel);
    FreshProcess(dataDir, nullptr);
    ResetGameProcess();
    std::filesystem::remove_all(dataDir);
    return last.levelsLeft == 1 && levelsLeft == Levels ? 0 : 1;
}
