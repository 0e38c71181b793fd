// The soak: the bot plays several hundred levels in one process, from the boot scene, as
// `shellstack --headless --autoplay --levels N` does. Each time a scene starts (its first frame) the
// objects alive, the tweens alive and the process's resident memory are sampled. Every scene is visited
// many times as the level order loops; a scene that holds more objects or tweens on a later visit than on
// its second one (the first may warm caches) has leaked, and resident memory must end within a few percent
// of where it stood once every scene had been seen. Prints the figures; exit 1 on any growth.
#include "BenchSupport.h"
#include "app/Autoplay.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "support/GameProcess.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int DefaultLevels = 300;
constexpr float Frame = 1.0f / 60.0f;
constexpr double MemoryTolerance = 0.05;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    std::string scene;
    int level = 0; // levels finished when the scene started
    size_t objects = 0;
    size_t tweens = 0;
    double residentMb = 0;
};
} // namespace

int main(int argc, char** argv) {
    const int levels = bench::CountArgument(argc, argv, "--levels=", DefaultLevels);
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("shellstack-bench-soak-" + std::to_string(::getpid()));
    if (!std::freopen("/dev/null", "w", stdout)) return 1; // the bot's summary lines
    Debug::SetQuiet(true);

    ResetGameProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir);
    Random::InitState(1);
    RegisterContent();
    SceneManager::LoadScene(0);

    std::map<std::string, std::vector<Sample>> visits; // by scene name, in visit order
    std::vector<Sample> all;
    AutoplayBot bot(levels);
    const Scene* last = nullptr;
    std::string lastName;
    long frames = 0;
    const long maxFrames = 60L * 60 * 2 * (levels + 1); // two minutes of game per level: stuck by then
    while (!Application::quitRequested() && frames < maxFrames) {
        Engine::Step(Frame);
        ++frames;
        const Scene* scene = SceneManager::GetActiveScene();
        if (!scene || (scene == last && scene->name() == lastName)) continue;
        last = scene;
        lastName = scene->name();
        Sample s{lastName, bot.levelsLeft(), Object::LiveCount(), Tweens::ActiveCount(), ResidentMegabytes()};
        visits[lastName].push_back(s);
        all.push_back(s);
    }
    const int played = bot.levelsLeft(); // levels played so far, despite the name
    const double endMb = ResidentMegabytes();

    // Memory once every scene that comes back has been seen twice (caches warm), against the end.
    size_t repeating = 0;
    for (const auto& [name, v] : visits)
        repeating += v.size() >= 2 ? 1 : 0;
    size_t warm = 0;
    std::map<std::string, int> seen;
    for (size_t twice = 0; warm < all.size(); ++warm) {
        if (++seen[all[warm].scene] == 2) ++twice;
        if (twice == repeating) break;
    }
    if (warm >= all.size()) warm = all.empty() ? 0 : all.size() - 1;
    std::fprintf(stderr, "soak: %d of %d levels played in one process, %ld frames, %zu scene starts\n",
                 played, levels, frames, all.size());
    bool grew = played != levels;
    if (!all.empty()) {
        const Sample& first = all.front();
        const Sample& settled = all[warm];
        std::fprintf(
            stderr,
            "  memory: %.1f MB at the first scene, %.1f MB once every scene was seen twice (level %d), "
            "%.1f MB at the end\n",
            first.residentMb, settled.residentMb, settled.level, endMb);
        const double growth = (endMb - settled.residentMb) / settled.residentMb;
        std::fprintf(stderr, "  memory growth since then: %+.1f%% (goal: within %.0f%%)\n", growth * 100.0,
                     MemoryTolerance * 100.0);
        if (growth > MemoryTolerance) grew = true;
    }
    std::fprintf(stderr, "  %-18s %7s %22s %22s\n", "scene", "visits", "objects 1st/2nd/last",
                 "tweens 1st/2nd/last");
    for (const auto& [name, v] : visits) {
        const Sample& second = v.size() >= 2 ? v[1] : v[0];
        const Sample& final = v.back();
        const bool leak = final.objects > second.objects;
        std::fprintf(stderr, "  %-18s %7zu %8zu/%5zu/%6zu %8zu/%5zu/%6zu%s\n", name.c_str(), v.size(),
                     v[0].objects, second.objects, final.objects, v[0].tweens, second.tweens, final.tweens,
                     leak ? "  GROWS" : "");
        grew = grew || leak;
    }
    // Tweens alive at a scene's first frame vary by a few with what the last level left running out;
    // a leak adds up over hundreds of levels, so the average of the later half is held to the earlier's.
    double early = 0, late = 0;
    size_t earlyCount = 0, lateCount = 0;
    for (size_t i = warm; i < all.size(); ++i) {
        const bool later = i >= warm + (all.size() - warm) / 2;
        (later ? late : early) += static_cast<double>(all[i].tweens);
        ++(later ? lateCount : earlyCount);
    }
    if (earlyCount && lateCount) {
        early /= static_cast<double>(earlyCount);
        late /= static_cast<double>(lateCount);
        const bool tweensGrow = late > early + 1.0;
        std::fprintf(stderr,
                     "  tweens alive at a scene's start: %.2f on average in the earlier half, %.2f in the "
                     "later%s\n",
                     early, late, tweensGrow ? "  GROWS" : "");
        grew = grew || tweensGrow;
    }
    if (!all.empty()) {
        auto firstLevel =
            std::find_if(all.begin(), all.end(), [](const Sample& s) { return s.scene != "Boot"; });
        if (firstLevel != all.end())
            std::fprintf(
                stderr,
                "  first level (%s): %zu objects, %zu tweens, %.1f MB; last level (%s): %zu objects, "
                "%zu tweens, %.1f MB\n",
                firstLevel->scene.c_str(), firstLevel->objects, firstLevel->tweens, firstLevel->residentMb,
                all.back().scene.c_str(), all.back().objects, all.back().tweens, all.back().residentMb);
    }
    std::fprintf(stderr, "goal: no growth in objects, tweens or memory -> %s\n", grew ? "NOT MET" : "met");

    ResetGameProcess();
    std::filesystem::remove_all(dataDir);
    return grew ? 1 : 0;
}
