// The remote-configuration reader on any file contents: every getter, for the keys the file names and
// for one it does not, must return without crashing; a value of the wrong type gives the default.
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/RemoteConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::filesystem::path Scratch() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::filesystem::path d = base / ("shellstack-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::Capture quiet;
    const std::filesystem::path file = Scratch() / RemoteConfig::DefaultFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Application::SetPersistentDataPath(Scratch());

    RemoteConfig config;
    config.SetSourceFile(file);
    std::vector<std::string> keys = {"absent", ""};
    nlohmann::json parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if (parsed.is_object())
        for (auto it = parsed.begin(); it != parsed.end() && keys.size() < 40; ++it)
            keys.push_back(it.key());
    for (const std::string& key : keys) {
        config.GetString(key, "default");
        config.GetInt(key, 7);
        if (!std::isfinite(config.GetFloat(key, 1.5f))) {
            std::fprintf(stderr, "GetFloat(\"%s\") returned a non-finite value\n", key.c_str());
            std::abort();
        }
        config.GetBool(key, true);
    }
    std::error_code ec;
    std::filesystem::remove(Scratch() / "telemetry.jsonl", ec); // the load's record, every run
    return 0;
}
