#pragma once
// The local reporting services' record: every call becomes one JSON line
//   {"time": <game seconds>, "frame": <frame>, "service": "...", "event": "...", "parameters": {...}}
// appended to "telemetry.jsonl" in the data directory. Each line is written through (opened, appended in
// one write, closed), so a crash loses nothing that was reported and a kill breaks at most the last line.
// A file that would pass MaxFileBytes is first renamed to "telemetry.1.jsonl" (replacing the older one),
// so the record stays bounded. The files are private to the user. Numbers that hold a float exactly (the game
// clock, the game's float parameters) are written in the float's shortest form ("time":0.05).
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

class Telemetry {
public:
    static constexpr const char* FileName = "telemetry.jsonl";
    static constexpr const char* OlderFileName = "telemetry.1.jsonl";
    static constexpr uintmax_t MaxFileBytes = 1u << 20;

    static void Record(std::string_view service, std::string_view event,
                       const nlohmann::ordered_json& parameters = nlohmann::ordered_json::object());
    // The file in the current data directory.
    static std::filesystem::path Path();
    // The older file that sits beside current after a rotation.
    static std::filesystem::path OlderPath(const std::filesystem::path& current);
    // Every line of the current file, parsed; lines that do not parse are skipped. For tests and tools.
    static std::vector<nlohmann::json> ReadAll();
};
