#pragma once
// The local remote configuration: a flat JSON object of named values, read from an explicit file
// (--remote-config) or, when none is set, from "remote-config.json" in the data directory. The file is
// read on first use and kept until Reload. Every getter takes a default that applies when the value is
// absent; a value of the wrong type, or a file that cannot be read or parsed, also yields the default,
// with one warning per key (or per file) in the log.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

class RemoteConfig {
public:
    static constexpr const char* DefaultFileName = "remote-config.json";

    // An explicit source file; an empty path goes back to the data directory's file. Takes effect at the
    // next read.
    void SetSourceFile(std::filesystem::path file);
    // The file values are read from: the explicit one, or the data directory's.
    std::filesystem::path SourceFile() const;
    // Forgets the values read, so the next getter reads the source again (overrides stay).
    void Reload();

    std::string GetString(const std::string& key, const std::string& defaultValue);
    int GetInt(const std::string& key, int defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    bool GetBool(const std::string& key, bool defaultValue);

    // A value that wins over the file until ClearOverrides (tests, tools). Type checks still apply.
    void SetValue(const std::string& key, nlohmann::json value);
    void ClearOverrides();
    // Back to the data directory's file, no overrides, nothing read.
    void Reset();

private:
    void EnsureLoaded();
    // The value for key, or nothing.
    const nlohmann::json* Find(const std::string& key);
    void WarnWrongType(const std::string& key, const char* expected, const nlohmann::json& found);

    std::filesystem::path _explicitFile;
    bool _loaded = false;
    nlohmann::json _fileValues = nlohmann::json::object();
    std::map<std::string, nlohmann::json> _overrides;
    std::set<std::string> _warned;
};
