#pragma once
// A clean world for the level spine's tests: a fresh data directory (save file, preferences, telemetry),
// desktop platform with a network, the local services, scripted input, an empty bus.
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Services.h"
#include "platform/services/Telemetry.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/GameProcess.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        Application::SetEditor(false);
        Application::SetInternetReachability(Application::NetworkReachability::ReachableViaLocalArea);
        Application::SetTargetFrameRate(-1);
        Reset();
        input.Install();
    }

    void TearDown() override {
        Reset();
        Application::SetPlatform(Application::Platform::Desktop);
        Application::SetEditor(false);
        Application::SetInternetReachability(Application::NetworkReachability::ReachableViaLocalArea);
        Application::SetTargetFrameRate(-1);
        Application::SetPersistentDataPath({}); // the default directory again for whoever runs next
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Everything back to a fresh process, keeping the data directory's files (a relaunch).
    void Reset() { ResetGameProcess(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60);
    }

    const std::filesystem::path& dir() const { return _dir; }
    std::filesystem::path SaveFile() const { return _dir / "Persist Brevlon"; }

    static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The save file's JSON, without its byte-order mark.
    nlohmann::json ReadSave() const {
        std::string text = ReadFile(SaveFile());
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text);
    }

    // Telemetry lines, optionally only those of one event.
    std::vector<nlohmann::json> TelemetryLines(std::string_view event = {}) const {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (event.empty() || line["event"] == event) out.push_back(line);
        return out;
    }

    ScriptedInput input;

private:
    std::filesystem::path _dir;
};
