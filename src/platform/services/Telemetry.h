#pragma once
// The local reporting services' record: every call becomes one JSON line
//   {"time": <game seconds>, "frame": <frame>, "service": "...", "event": "...", "parameters": {...}}
// appended to "telemetry.jsonl" in the data directory. Each line is written through (opened, appended,
// closed), so a crash loses nothing that was reported. Numbers that hold a float exactly (the game clock,
// the game's float parameters) are written in the float's shortest form ("time":0.05).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

class Telemetry {
public:
    static constexpr const char* FileName = "telemetry.jsonl";

    static void Record(std::string_view service, std::string_view event,
                       const nlohmann::ordered_json& parameters = nlohmann::ordered_json::object());
    // The file in the current data directory.
    static std::filesystem::path Path();
    // Every line of the current file, parsed; lines that do not parse are skipped. For tests and tools.
    static std::vector<nlohmann::json> ReadAll();
};
