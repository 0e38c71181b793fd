/*
 * Parses platform names and settles where the program keeps its data. SetPersistentDataPath stores
 * a choice and clears the ready flag; the next persistentDataPath call fills in a default if the
 * path is empty, tries to create the directory and sets the flag again. A hook registered during
 * static initialisation resets the other settings.
 */
#include "platform/Application.h"

#include "platform/Debug.h"
#include "platform/ProcessReset.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>

namespace {
std::filesystem::path g_dataPath;
bool g_dataPathReady = false;

std::filesystem::path DefaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "shellstack";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "shellstack";
    return std::filesystem::current_path() / "shellstack-data";
}
} // namespace

// out is written only on a match, so the caller's earlier value survives unknown text. The
// comparison is case-sensitive.
bool Application::ParsePlatform(const std::string& text, Platform& out) {
    if (text == "desktop")
        out = Platform::Desktop;
    else if (text == "android")
        out = Platform::Android;
    else if (text == "iphone")
        out = Platform::IPhone;
    else
        return false;
    return true;
}

const std::filesystem::path& Application::persistentDataPath() {
    if (!g_dataPathReady) {
        if (g_dataPath.empty()) g_dataPath = DefaultDataPath();
        std::error_code ec;
        // The folders above it as usual; the data folder itself, when made here, private to the user.
        if (g_dataPath.has_parent_path()) std::filesystem::create_directories(g_dataPath.parent_path(), ec);
        // EEXIST is let through because the folder may remain from an earlier run; the next check
        // catches a plain file of that name.
        if (!ec && ::mkdir(g_dataPath.c_str(), 0700) != 0 && errno != EEXIST)
            ec = std::error_code(errno, std::generic_category());
        if (!ec && !std::filesystem::is_directory(g_dataPath, ec) && !ec)
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec)
            Debug::LogError("cannot create the data directory " + g_dataPath.string() + ": " + ec.message());
        // Set after a failure too, so the error is logged once and later calls return the same
        // path without another attempt.
        g_dataPathReady = true;
    }
    return g_dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    g_dataPath = std::move(path);
    g_dataPathReady = false;
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll (the data directory is the caller's choice).
[[maybe_unused]] const bool resetHook = ProcessReset::Register(ProcessReset::Phase::State, "Application", [] {
    Application::ResetQuit();
    Application::SetPlatform(Application::Platform::Desktop);
    Application::SetEditor(false);
    Application::SetInternetReachability(Application::NetworkReachability::ReachableViaLocalArea);
    Application::SetTargetFrameRate(-1);
});
} // namespace
