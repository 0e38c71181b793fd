// The game killed with SIGKILL at random moments while the bot plays: nothing the player earned is lost
// or damaged. A short round here; bench_kill runs a long one and prints its figures.
#include "robust/KillHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

TEST(KillTest, RandomKillsWhileThePlayerPlaysLoseAndDamageNothing) {
    std::string pattern = (std::filesystem::temp_directory_path() / "shellstack-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;

    // Kills over the time of two levels: before the first save, during play and around the save at a win.
    killtest::Report report = killtest::Run(SHELLSTACK_BINARY, dir, 8, 2.0, 17);
    RecordProperty("figures", killtest::Describe(report));
    std::string faults;
    for (const std::string& f : report.faults)
        faults += f + "\n";
    EXPECT_TRUE(report.faults.empty()) << faults;
    EXPECT_GT(report.outcomes["new save"], 0) << killtest::Describe(report); // the round did reach saves
    EXPECT_GT(report.highestLevel, 1) << killtest::Describe(report);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
