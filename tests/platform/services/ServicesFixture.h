/*
 * Points the application at an empty temporary directory and resets the engine and services around
 * each test, so no clock, loaded value or installed service carries over. Derived tests write
 * files through WriteFile and find them under dir().
 */
#pragma once
// A fresh data directory and fresh local services for each test.
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes running at once, and the counter separates tests
        // within one process.
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Engine::Reset();
        Services::Reset();
    }
    void TearDown() override {
        Services::Reset();
        Engine::Reset();
        Application::SetPersistentDataPath({});
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    const std::filesystem::path& dir() const { return _dir; }
    static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path _dir;
};
