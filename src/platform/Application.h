#pragma once
// Facts about the running program that game code branches on.
#include <filesystem>
#include <string>

class Application {
public:
    enum class Platform { Desktop, Android, IPhone };
    enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

    static Platform platform() { return _platform; }
    static void SetPlatform(Platform platform) { _platform = platform; }
    static bool isMobilePlatform() { return _platform != Platform::Desktop; }
    // Parses "desktop", "android" or "iphone"; false for anything else.
    static bool ParsePlatform(const std::string& text, Platform& out);

    // A development build flag (--editor).
    static bool isEditor() { return _isEditor; }
    static void SetEditor(bool editor) { _isEditor = editor; }

    static NetworkReachability internetReachability() { return _reachability; }
    static void SetInternetReachability(NetworkReachability value) { _reachability = value; }

    // Frames per second the desktop loop paces to; -1 means as fast as possible.
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // --data-dir, else $XDG_DATA_HOME/shellstack, else ~/.local/share/shellstack; created on first use.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Asks the desktop loop to end after the current frame.
    static void Quit() { _quitRequested = true; }
    static bool quitRequested() { return _quitRequested; }
    static void ResetQuit() { _quitRequested = false; }

private:
    static inline Platform _platform = Platform::Desktop;
    static inline bool _isEditor = false;
    static inline NetworkReachability _reachability = NetworkReachability::ReachableViaLocalArea;
    static inline int _targetFrameRate = -1;
    static inline bool _quitRequested = false;
};
