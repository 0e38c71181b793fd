// The bot meets a level-start offer (level 5 with the defaults) and declines it, as a player who skips
// offers does, and every later offer of the level too; the level is played and won as any other.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/Telemetry.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(AutoplayOffersTest, TheBotDeclinesALevelStartOfferAndPlaysTheLevel) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("shellstack-autoplay-offers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir);
    Application::SetPlatform(Application::Platform::Desktop);
    ResetGameProcess();
    std::ofstream(dir / "Persist Brevlon") << R"({"CurrentLevel":5,"LevelCounter":5})";
    Random::InitState(7);
    RegisterContent();
    SceneManager::LoadScene(0);
    {
        AutoplayBot bot(1);
        for (int frame = 0; frame < 60 * 90 && bot.levelsFinished() == 0; ++frame)
            Engine::Step(1.0f / 60.0f);
        EXPECT_EQ(bot.levelsFinished(), 1);
        EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Finish);
    }
    std::vector<std::string> declined;
    for (auto& line : Telemetry::ReadAll())
        if (line["event"] == "custom_event" && line["parameters"]["name"] == "popup_no_thanks")
            declined.push_back(line["parameters"]["values"]["eventname"]);
    ASSERT_FALSE(declined.empty());
    EXPECT_EQ(declined[0], "rw_permanentIncrementStack") << "the level-start offer first";
    ResetGameProcess();
    Application::SetPersistentDataPath({});
    std::filesystem::remove_all(dir);
}
