#include "platform/services/Telemetry.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {
std::filesystem::path g_lastFailedPath;

using Json = nlohmann::ordered_json;

// A number as the shortest text that reads back as the same value: a double that holds a float exactly
// (the game's values are floats) in the float's shortest form, "0.05" rather than "0.05000000074505806".
void AppendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null"; // as the JSON library writes them
        return;
    }
    char text[32];
    std::to_chars_result written{};
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(d) <= largest && static_cast<double>(static_cast<float>(d)) == d)
        written = std::to_chars(text, text + sizeof text, static_cast<float>(d));
    else
        written = std::to_chars(text, text + sizeof text, d);
    std::string_view number(text, static_cast<size_t>(written.ptr - text));
    out += number;
    // Still a float when read back: "100.0", not "100".
    if (number.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// As dump() writes it, but with floats in their shortest form. Text from outside (custom event names,
// parameter values) may hold invalid UTF-8; it is replaced rather than the line lost.
void AppendJson(std::string& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            AppendJson(out, it.value());
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            AppendJson(out, value[i]);
        }
        out += ']';
        return;
    }
    case Json::value_t::number_float:
        AppendNumber(out, value.get<double>());
        return;
    default:
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}
} // namespace

std::filesystem::path Telemetry::Path() {
    return Application::persistentDataPath() / FileName;
}

void Telemetry::Record(std::string_view service, std::string_view event,
                       const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line;
    line["time"] = Time::GameTime();
    line["frame"] = Time::FrameCount();
    line["service"] = std::string(service);
    line["event"] = std::string(event);
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    std::string text;
    AppendJson(text, line);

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

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "Telemetry", [] { g_lastFailedPath.clear(); });
} // namespace
