// The window's first frame, timed from outside: starts the shellstack program (`--frames 1`, a fresh data
// directory) and measures from just before the process is created to the moment it logs that its first
// frame is on the screen, and to its exit. Several runs; medians are quoted. Needs a display (Xvfb) or
// SDL_VIDEODRIVER=offscreen. Run it on two cores (`make bench` pins it and tells Mesa to use two threads).
// Goal: the first frame within 300 ms of the start.
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
constexpr int DefaultRuns = 11;
constexpr const char* Mark = "first frame on screen";
using Clock = std::chrono::steady_clock;

struct Run {
    double firstFrameMs = -1; // -1: the mark never came
    double exitMs = -1;
    int status = -1;
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Run StartOnce(const std::string& dataDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    std::string binary = SHELLSTACK_BINARY;
    std::vector<std::string> args = {binary, "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    Run run;
    pid_t pid = 0;
    auto start = Clock::now();
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", binary.c_str(), std::strerror(rc));
        return run;
    }
    std::string seen;
    char buffer[4096];
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break; // ten seconds without a word: give up on the mark
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        if (run.firstFrameMs < 0 && seen.find(Mark) != std::string::npos) run.firstFrameMs = MsSince(start);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitMs = MsSince(start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.firstFrameMs < 0) std::fprintf(stderr, "no first frame; the program said:\n%s\n", seen.c_str());
    return run;
}
} // namespace

int main(int argc, char** argv) {
    const int runs = bench::CountArgument(argc, argv, "--runs=", DefaultRuns);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("shellstack-bench-first-frame-" + std::to_string(::getpid()));

    StartOnce((dir / "warm").string()); // the first start pays for cold caches of the disk and the driver
    std::vector<double> first, exit;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(dir / "run");
        Run r = StartOnce((dir / "run").string());
        if (r.firstFrameMs < 0 || r.status != 0) {
            std::filesystem::remove_all(dir);
            return 1;
        }
        first.push_back(r.firstFrameMs);
        exit.push_back(r.exitMs);
    }
    std::filesystem::remove_all(dir);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
    auto [lo, hi] = std::minmax_element(first.begin(), first.end());
    std::printf(
        "window's first frame from process start, %d runs on %d cores: median %.0f ms (min %.0f, max %.0f);\n"
        "  process exit at median %.0f ms (goal: first frame <= 300 ms)\n",
        runs, cores, bench::Median(first), *lo, *hi, bench::Median(exit));
    return 0;
}
