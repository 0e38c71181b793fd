#include "platform/services/Telemetry.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Time.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {
std::filesystem::path g_lastFailedPath;
}

std::filesystem::path Telemetry::Path() {
    return Application::persistentDataPath() / FileName;
}

void Telemetry::Record(std::string_view service, std::string_view event,
                       const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line;
    line["time"] = Time::GameTimeAsDouble();
    line["frame"] = Time::FrameCount();
    line["service"] = std::string(service);
    line["event"] = std::string(event);
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    // Text from outside (custom event names, parameter values) may hold invalid UTF-8; replace it
    // rather than lose the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    const std::filesystem::path path = Path();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << text << '\n';
        out.flush();
    }
    if (!out) {
        if (g_lastFailedPath != path) Debug::LogWarning("telemetry: cannot append to " + path.string());
        g_lastFailedPath = path;
    }
}

std::vector<nlohmann::json> Telemetry::ReadAll() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Path(), std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}
