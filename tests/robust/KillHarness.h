#pragma once
// Plays the game headless in a child process and kills it with SIGKILL at random moments, many times over
// one data folder, checking the folder after every kill: the save file is the one before the run or a new
// one that reads cleanly, progress never goes backwards, the key-value store passes SQLite's integrity
// check, telemetry has no broken line except possibly the last, and no temporary survives the next start.
// The app tests run a short round, bench_kill a long one.
#include "core/PersistData.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace killtest {
namespace fs = std::filesystem;

struct Report {
    int kills = 0;
    std::map<std::string, int>
        outcomes; // how each kill left the save: "no save yet", "old save", "new save", ...
    std::vector<std::string> faults; // every broken promise, with the kill it followed
    int highestLevel = 0;
    int spanMs = 0; // kills fell in [0, spanMs) after each start
};

inline std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts binary with args, its output thrown away; returns the child's id.
inline pid_t Launch(const std::string& binary, const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}

// "ok", or what SQLite's integrity check (or the open) says.
inline std::string PrefsIntegrity(const fs::path& file) {
    if (!fs::exists(file)) return "ok";
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    } else {
        sqlite3_busy_timeout(db, 5000);
        auto collect = [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int i = 0; i < columns; ++i)
                text += (text.empty() ? "" : "; ") + std::string(values[i] ? values[i] : "");
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &result, &error) != SQLITE_OK) {
            result = std::string("integrity check failed: ") + (error ? error : "");
            sqlite3_free(error);
        }
    }
    sqlite3_close(db);
    return result;
}

// The lines of a telemetry file that do not parse, by number; the file's last line is allowed to be short
// when allowShortLast (a kill in the middle of its write).
inline std::vector<std::string> BrokenTelemetryLines(const fs::path& file, bool allowShortLast) {
    std::vector<std::string> broken;
    std::optional<std::string> text = ReadWhole(file);
    if (!text) return broken;
    size_t start = 0;
    int number = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text->size();
        ++number;
        nlohmann::json line =
            nlohmann::json::parse(text->begin() + static_cast<std::ptrdiff_t>(start),
                                  text->begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (line.is_discarded() && !(last && allowShortLast))
            broken.push_back(file.filename().string() + " line " + std::to_string(number));
        start = end + 1;
    }
    return broken;
}

// Temporaries of the save (".Persist Brevlon.tmp-<pid>-<n>") and their writers' ids.
inline std::set<std::string> SaveTemporaries(const fs::path& dir) {
    std::set<std::string> found;
    const std::string prefix = "." + std::string(PersistData::persistFileName) + ".tmp-";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.insert(name);
    }
    return found;
}

// Wall milliseconds of a start plus one level played, in a scratch folder beside dir: kill moments are
// spread over multiples of it, so the round covers the same stretch of play in an optimised build, under
// the sanitizers and on a loaded machine.
inline int OneLevelMs(const std::string& binary, const fs::path& dir) {
    const fs::path scratch = dir.string() + "-calibrate";
    fs::create_directories(scratch);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = Launch(binary, {"--headless", "--autoplay", "--levels", "1", "--data-dir", scratch.string()});
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// kills runs over one data folder, each killed at a moment in [0, spanLevels x OneLevelMs): the moments are
// spread evenly over that stretch (one in each equal slice, at random within it) and taken in random order.
inline Report Run(const std::string& binary, const fs::path& dir, int kills, double spanLevels,
                  unsigned seed) {
    Report report;
    std::mt19937 random(seed);
    const double span = spanLevels * OneLevelMs(binary, dir);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::vector<int> moments;
    for (int k = 0; k < kills; ++k)
        moments.push_back(static_cast<int>(span * (k + within(random)) / kills));
    std::shuffle(moments.begin(), moments.end(), random);
    report.spanMs = static_cast<int>(span);
    const fs::path save = dir / std::string(PersistData::persistFileName);
    std::optional<std::string> previous; // the save before the current run
    int previousLevel = 0;
    std::set<std::string> leftBefore; // temporaries the earlier runs left

    auto fault = [&](int kill, const std::string& what) {
        report.faults.push_back("after kill " + std::to_string(kill) + ": " + what);
    };

    for (int kill = 1; kill <= kills; ++kill) {
        const int waitMs = moments[static_cast<size_t>(kill - 1)];
        pid_t pid = Launch(binary, {"--headless", "--autoplay", "--levels", "100000", "--data-dir",
                                    dir.string(), "--seed", std::to_string(kill)});
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++report.kills;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            fault(kill, "the game ended before the kill");

        std::optional<std::string> now = fs::exists(save) ? ReadWhole(save) : std::nullopt;
        if (!now) {
            if (previous) fault(kill, "the save file is gone");
            ++report.outcomes["no save yet"];
        } else if (previous && *now == *previous) {
            ++report.outcomes["old save"];
        } else {
            PersistData read;
            const std::string problem = read.ReadSaveText(*now);
            if (!problem.empty()) {
                fault(kill, "the save file " + problem);
                ++report.outcomes["corrupt save"];
            } else {
                ++report.outcomes["new save"];
                if (read.CurrentLevel < previousLevel)
                    fault(kill, "progress went back from level " + std::to_string(previousLevel) + " to " +
                                    std::to_string(read.CurrentLevel));
                previousLevel = std::max(previousLevel, read.CurrentLevel);
            }
            previous = now;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt") != std::string::npos)
                fault(kill, "a save was kept aside as damaged: " + e.path().filename().string());

        if (std::string prefs = PrefsIntegrity(dir / "prefs.sqlite"); prefs != "ok")
            fault(kill, "the key-value store fails its integrity check: " + prefs);
        for (const std::string& line : BrokenTelemetryLines(dir / "telemetry.jsonl", true))
            fault(kill, "telemetry has a broken " + line);
        for (const std::string& line : BrokenTelemetryLines(dir / "telemetry.1.jsonl", false))
            fault(kill, "telemetry has a broken " + line);

        // A run that lived long enough to load the save has cleared what the runs before it left.
        std::set<std::string> left = SaveTemporaries(dir);
        if (waitMs >= span / spanLevels)
            for (const std::string& name : leftBefore)
                if (left.count(name)) fault(kill, "the next start left the temporary " + name);
        if (left.size() > leftBefore.size()) ++report.outcomes["temporary left by the kill"];
        leftBefore = left;
    }

    // One clean start: it must clear every temporary and read the last save without complaint.
    pid_t pid = Launch(binary, {"--headless", "--frames", "5", "--data-dir", dir.string()});
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        fault(kills, "the clean start after the kills failed");
    for (const std::string& name : SaveTemporaries(dir))
        fault(kills, "a clean start left the temporary " + name);
    report.highestLevel = previousLevel;
    return report;
}

inline std::string Describe(const Report& report) {
    std::string text = std::to_string(report.kills) + " kills within " + std::to_string(report.spanMs) +
                       " ms of each start, highest level saved " + std::to_string(report.highestLevel) + ";";
    for (const auto& [outcome, count] : report.outcomes)
        text += " " + outcome + ": " + std::to_string(count) + ";";
    text += " faults: " + std::to_string(report.faults.size());
    return text;
}
} // namespace killtest
