#pragma once
// Key-value preferences that survive restarts: a SQLite database ("prefs.sqlite") in the data directory.
// Every Set is written through at once (one small synced transaction), so nothing is lost on a crash.
// Each key holds one value of one kind (int, float or string); setting it again with another kind
// replaces it. A getter for another kind than the stored one returns its default, as does a missing key.
// Keys and values are arbitrary bytes (quotes, percent signs, UTF-8 ...); they only ever reach SQL as
// bound parameters. Main thread only.
#include <string>

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    // Floats come back bit for bit (NaN as a NaN).
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // True for a key of any kind.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Nothing to do: every Set is already on disk. Kept for callers that save at fixed points.
    static void Save();
    // Closes the database; the next call reopens it in the current data directory. A change of data
    // directory (Application::SetPersistentDataPath) is noticed by the next call without this. A database
    // that cannot be opened logs one error; its getters give defaults and its setters log and drop the value.
    static void Close();
};
