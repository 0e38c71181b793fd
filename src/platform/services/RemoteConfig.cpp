#include "platform/services/RemoteConfig.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/Telemetry.h"
#include "platform/storage/AtomicFile.h"

#include <cmath>
#include <limits>

namespace {
// Deeper nesting is no configuration of ours; refusing it keeps every recursive walk of a value (dump,
// compare, copy) off a stack-sized path.
constexpr int MaxDepth = 64;

// The parse, or nothing (with the reason) for text that is not JSON or nests deeper than MaxDepth.
std::optional<nlohmann::json> ParseBounded(const std::string& text, std::string* why) {
    bool tooDeep = false;
    nlohmann::json::parser_callback_t bound = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                         nlohmann::json&) {
        if (depth > MaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                 event == nlohmann::json::parse_event_t::array_start))
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, bound, false);
    if (tooDeep) {
        *why = "nests values deeper than " + std::to_string(MaxDepth) + " levels";
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        *why = "is not valid JSON";
        return std::nullopt;
    }
    return parsed;
}
} // namespace

void RemoteConfig::SetSourceFile(std::filesystem::path file) {
    _explicitFile = std::move(file);
    Reload();
}

std::filesystem::path RemoteConfig::SourceFile() const {
    if (!_explicitFile.empty()) return _explicitFile;
    return Application::persistentDataPath() / DefaultFileName;
}

void RemoteConfig::Reload() {
    _loaded = false;
    _fileValues = nlohmann::json::object();
    _warned.clear();
}

void RemoteConfig::Reset() {
    _explicitFile.clear();
    _overrides.clear();
    Reload();
}

void RemoteConfig::SetValue(const std::string& key, nlohmann::json value) {
    _overrides[key] = std::move(value);
    _warned.erase(key);
}

void RemoteConfig::ClearOverrides() {
    _overrides.clear();
}

void RemoteConfig::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _fileValues = nlohmann::json::object();

    const std::filesystem::path file = SourceFile();
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (!exists) {
        // Without a file every value has its default; only a file asked for by name is worth a warning.
        if (!_explicitFile.empty())
            Debug::LogWarning("remote configuration " + file.string() +
                              " not found; using the built-in defaults");
        return;
    }
    std::string readError;
    std::optional<std::string> text = AtomicFile::Read(file, &readError);
    if (!text) {
        Debug::LogWarning("remote configuration " + file.string() + " cannot be read (" + readError +
                          "); using the built-in defaults");
        return;
    }
    std::string why;
    std::optional<nlohmann::json> bounded = ParseBounded(*text, &why);
    if (!bounded) {
        Debug::LogWarning("remote configuration " + file.string() + " " + why +
                          "; using the built-in defaults");
        return;
    }
    nlohmann::json parsed = std::move(*bounded);
    if (!parsed.is_object()) {
        Debug::LogWarning("remote configuration " + file.string() +
                          " is not a JSON object of named values; using the built-in defaults");
        return;
    }
    _fileValues = std::move(parsed);
    Telemetry::Record("analytics", "remote_config_loaded",
                      {{"source", file.string()}, {"values", static_cast<int>(_fileValues.size())}});
}

const nlohmann::json* RemoteConfig::Find(const std::string& key) {
    if (auto it = _overrides.find(key); it != _overrides.end()) return &it->second;
    EnsureLoaded();
    if (auto it = _fileValues.find(key); it != _fileValues.end()) return &*it;
    return nullptr;
}

namespace {
std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::object:
        return "an object of " + std::to_string(value.size()) + " members";
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(value.size()) + " elements";
    case nlohmann::json::value_t::string:
        return "a string of " + std::to_string(value.get_ref<const std::string&>().size()) + " bytes";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return "the number " + value.dump(); // a number's text is short
    }
}
} // namespace

void RemoteConfig::WarnWrongType(const std::string& key, const char* expected, const nlohmann::json& found) {
    if (!_warned.insert(key).second) return;
    // The kind only: a value may be megabytes long or nested deep, and its text is not ours to print.
    Debug::LogWarning("remote value \"" + key + "\" should be " + expected + " but is " + KindOf(found) +
                      "; using its default");
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_string()) return v->get<std::string>();
    WarnWrongType(key, "a string", *v);
    return defaultValue;
}

int RemoteConfig::GetInt(const std::string& key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    } else if (v->is_number_float()) {
        // 5.0 is an integer written with a decimal point; 5.5 is not.
        double d = v->get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) return static_cast<int>(d);
    }
    WarnWrongType(key, "a whole number in the int range", *v);
    return defaultValue;
}

float RemoteConfig::GetFloat(const std::string& key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_number()) {
        // Judged as a float: the largest float's own shortest text (3.4028235e38) reads as a double just
        // above FLT_MAX that still rounds to it; only what would round to infinity is out of range.
        constexpr double roundsToInfinity = 0x1.ffffffp127; // FLT_MAX plus half its last step
        double d = v->get<double>();
        constexpr float largest = std::numeric_limits<float>::max();
        if (std::isfinite(d) && std::fabs(d) < roundsToInfinity)
            return std::fabs(d) <= largest ? static_cast<float>(d) : (d < 0 ? -largest : largest);
    }
    WarnWrongType(key, "a finite number", *v);
    return defaultValue;
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    WarnWrongType(key, "true or false", *v);
    return defaultValue;
}
