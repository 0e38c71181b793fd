// The bot answers offers by its policy, with taps: level 5 opens with the level-start offer (with the
// defaults), which it claims through a rewarded ad when the ad network fills and declines when it has no
// ad; the level is played and won either way.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Telemetry.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(AutoplayOffersTest, TheBotClaimsALevelStartOfferWhenAnAdComesAndDeclinesItWhenNone) {
    struct Case {
        LocalAds::Fill fill;
        bool claimed;
    };
    for (const Case& c : {Case{LocalAds::Fill::Always, true}, Case{LocalAds::Fill::Never, false}}) {
        SCOPED_TRACE(c.claimed ? "the network fills" : "the network has no ads");
        const auto dir = std::filesystem::temp_directory_path() /
                         ("shellstack-autoplay-offers-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetGameProcess();
        std::ofstream(dir / "Persist Brevlon") << R"({"CurrentLevel":5,"LevelCounter":5})";
        Random::InitState(7);
        RegisterContent();
        Services::LocalAdsService().settings().fill = c.fill;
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
        const bool startOfferDeclined =
            std::find(declined.begin(), declined.end(), "rw_permanentIncrementStack") != declined.end();
        EXPECT_EQ(startOfferDeclined, !c.claimed);
        // The claimed skill is one more start-stack level, kept in the progress.
        EXPECT_EQ(PersistData::Instance().StartStackCountLevel > 0, c.claimed);
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::filesystem::remove_all(dir);
    }
}
