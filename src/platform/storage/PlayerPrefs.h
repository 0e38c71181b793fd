#pragma once
// Key-value preferences that survive restarts: a SQLite database ("prefs.sqlite") in the data directory.
// Every Set is written through at once (one small transaction), so nothing is lost on a crash.
#include <string>

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Closes the database; the next call reopens it in the current data directory.
    static void Close();
};
