// The long kill round: the game killed with SIGKILL at random moments while the bot plays, hundreds of
// times over one data folder. Prints the kills, each outcome's count and every fault; any corrupt, lost
// or backwards save (or a damaged key-value store, a broken telemetry line, a temporary left behind)
// fails the program.
#include "robust/KillHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 400;
    std::string pattern = (std::filesystem::temp_directory_path() / "shellstack-kill-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 2;
    const std::filesystem::path dir = pattern;

    // Kills over the time of three levels from each start: before the first save, mid-level and around
    // each win's save.
    killtest::Report report = killtest::Run(SHELLSTACK_BINARY, dir, kills, 3.0, 2026);
    std::printf("kill test: %s\n", killtest::Describe(report).c_str());
    for (const std::string& f : report.faults)
        std::printf("  FAULT %s\n", f.c_str());
    std::printf("goal: zero faults (corrupt, lost or backwards saves) -> %s\n",
                report.faults.empty() ? "met" : "NOT MET");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return report.faults.empty() ? 0 : 1;
}
