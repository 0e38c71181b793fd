#include "platform/services/RemoteConfig.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/Telemetry.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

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
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        Debug::LogWarning("remote configuration " + file.string() +
                          " cannot be read; using the built-in defaults");
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        Debug::LogWarning("remote configuration " + file.string() +
                          " is not valid JSON; using the built-in defaults");
        return;
    }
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

void RemoteConfig::WarnWrongType(const std::string& key, const char* expected, const nlohmann::json& found) {
    if (!_warned.insert(key).second) return;
    Debug::LogWarning("remote value \"" + key + "\" should be " + expected + " but is " + found.dump() +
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
        double d = v->get<double>();
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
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
