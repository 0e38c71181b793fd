#pragma once
// A tiny world for the ad manager's tests: a fresh data directory and process, the local ad network
// (headless: an ad opens one frame after it is shown and ends the frame after), and a scene holding only
// an AdManager, whose SDK has initialised and shown its banner when BuildAds returns.
//
//   class MyTest : public AdWorld {};
//   TEST_F(MyTest, Something) {
//       data().CurrentLevel = 3;
//       BuildAds();
//       StepUntilClock(31.0f);
//       EXPECT_TRUE(ads()->DisplayInterstitialAd(nullptr));
//   }
#include "core/PersistData.h"
#include "monetisation/AdManager.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/LocalAds.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/services/Telemetry.h"
#include "support/GameProcess.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

class AdWorld : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetGameProcess();
        Screen::SetSize(1080, 1920);
        input.Install();
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Loads a scene with an AdManager (and whatever extra adds) and lets its SDK initialise.
    void BuildAds(const std::function<void()>& extra = nullptr) {
        SceneManager::AddScene("Ads Test", [&](Scene&) {
            GameObject::New("AdManager")->AddComponent<AdManager>();
            if (extra) extra();
        });
        SceneManager::LoadScene("Ads Test");
        SceneManager::ProcessPendingLoads();
        Step(3); // initialised, banner loaded, banner shown
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // Frames until the game clock has reached at least t.
    static void StepUntilClock(float t) {
        while (Time::GameTime() < t)
            Step();
    }
    static AdManager* ads() { return AdManager::Instance(); }
    static LocalAds& network() { return Services::LocalAdsService(); }
    static PersistData& data() { return PersistData::Instance(); }
    static void SetRemote(const std::string& key, nlohmann::json value) {
        Services::RemoteConfiguration().SetValue(key, std::move(value));
    }

    // Telemetry lines of one service (and event).
    static std::vector<nlohmann::json> Lines(std::string_view service, std::string_view event = {}) {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["service"] == service && (event.empty() || line["event"] == event)) out.push_back(line);
        return out;
    }
    static std::vector<std::string> Events(std::string_view service) {
        std::vector<std::string> out;
        for (auto& line : Lines(service))
            out.push_back(line["event"]);
        return out;
    }

    ScriptedInput input;

private:
    std::filesystem::path _dir;
};
