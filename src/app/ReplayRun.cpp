/*
 * Captures what a headless run starts from and plays it again in a throwaway data directory.
 * RunRecording copies the settings and save files when built, gathers input from Start on and
 * writes it all in Finish. RunReplay loads such a file, and PlayRecording repeats the setup
 * through the process-wide Application, Random, Services and SceneManager state, then steps the
 * engine once per recorded frame. Both sides finish their OutcomeDigest on the data directory, so
 * the printed digests can be compared.
 */
#include "app/ReplayRun.h"

#include "app/Autoplay.h"
#include "content/Content.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalReview.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Stored as the recording's step, while the run itself steps by the constant of the same name in
// the runner: change both together, or a replay runs at another frame length than its recording.
constexpr float HeadlessFrame = 1.0f / 60.0f;
// The starting save: what the game reads back from the data directory.
constexpr const char* PrefsFileName = "prefs.sqlite";

void PrintOutcome(int frames, uint64_t digest) {
    nlohmann::json line = {{"replay", {{"frames", frames}, {"digest", OutcomeDigest::Hex(digest)}}}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}
} // namespace

RunRecording::RunRecording(const Options& options, const char* bot) : _path(options.record) {
    _file.seed = options.seed;
    _file.platform = options.platform;
    _file.ads = options.ads;
    _file.adSkip = options.adSkip;
    _file.editor = options.editor;
    _file.bot = bot;
    _file.levels = options.levels;
    _file.step = HeadlessFrame;
    const fs::path dir = Application::persistentDataPath();
    // A save file that cannot be read is left out of the recording, so the replay starts without
    // it too.
    for (const std::string& name : {std::string(PersistData::persistFileName), std::string(PrefsFileName)})
        if (std::optional<std::string> bytes = AtomicFile::Read(dir / name)) _file.files[name] = *bytes;
    if (!options.remoteConfig.empty()) _file.remoteConfig = AtomicFile::Read(options.remoteConfig);
}

void RunRecording::Start() {
    _recorder = std::make_unique<InputRecorder>();
}

int RunRecording::Finish() {
    // Without a Start the recording is still written, with 0 frames and no events.
    _file.frames = _recorder ? _recorder->frames() : 0;
    if (_recorder) _file.events = _recorder->events();
    // Frames and events are copied out above because they go with the recorder; dropping it here
    // also gives Input back the backend it wrapped while that one still exists.
    _recorder.reset();
    const uint64_t digest = _digest.Finish(Application::persistentDataPath());
    std::string error;
    if (!AtomicFile::Write(_path, _file.Write(), &error)) {
        std::fprintf(stderr, "shellstack: cannot write the recording %s: %s\n", _path.c_str(), error.c_str());
        return 1;
    }
    PrintOutcome(_file.frames, digest);
    return 0;
}

std::optional<ReplayOutcome> PlayRecording(const ReplayFile& replay, const std::string& reportFile,
                                           std::string& error) {
    // A fresh data directory holding only the starting save.
    std::string pattern = (fs::temp_directory_path() / "shellstack-replay-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern itself, so root can only be taken from it
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a data directory for the replay";
        return std::nullopt;
    }
    const fs::path root = pattern, data = root / "data";
    std::error_code ec;
    fs::create_directories(data, ec);
    bool ready = !ec;
    // Once one write fails, ready stays false and the later writes are skipped, which keeps the
    // first failure's message in error.
    for (const auto& [name, bytes] : replay.files)
        ready = ready && AtomicFile::Write(data / name, bytes, &error);
    if (replay.remoteConfig)
        ready = ready && AtomicFile::Write(root / "remote-config.json", *replay.remoteConfig, &error);
    std::optional<ReplayOutcome> outcome;
    if (ready) {
        Application::Platform platform = Application::Platform::Desktop;
        Application::ParsePlatform(replay.platform, platform);
        Application::SetPlatform(platform);
        Application::SetEditor(replay.editor);
        Application::SetPersistentDataPath(data);
        Random::InitState(replay.seed);
        if (replay.remoteConfig)
            Services::RemoteConfiguration().SetSourceFile((root / "remote-config.json").string());
        LocalAds::Settings& ads = Services::LocalAdsService().settings();
        LocalAds::ParseFill(replay.ads, ads.fill);
        ads.skipAds = replay.adSkip;
        ads.overlay = false;
        Services::LocalReviewService().settings().window = false;

        RegisterContent();
        SceneManager::LoadScene(0);
        std::unique_ptr<AutoplayBot> watcher;
        if (replay.bot != "none") {
            watcher = std::make_unique<AutoplayBot>(
                -1, replay.bot == "careless" ? AutoplayBot::Style::Careless : AutoplayBot::Style::Good,
                replay.seed, AutoplayBot::Role::Watches);
            watcher->SetReportFile(reportFile);
        }
        OutcomeDigest digest;
        {
            // Installed after the scene is queued and the watcher made, as the recorder is in a
            // recorded run, so Poll number 0 falls in the first Step both times. The block
            // detaches it before the digest is finished.
            InputPlayback playback(replay.events);
            for (int frame = 0; frame < replay.frames; ++frame) {
                Engine::Step(replay.step);
                digest.Observe();
            }
        }
        // The digest is finished on the data directory, so this has to come before the directory
        // is removed.
        outcome = ReplayOutcome{replay.frames, digest.Finish(data)};
        watcher.reset();
        Engine::Reset();
    } else if (error.empty()) {
        error = "cannot set up the starting save in " + data.string();
    }
    // Reached on failure as well. The preferences are closed and the data path cleared before the
    // directory they point into is deleted.
    PlayerPrefs::Close();
    Application::SetPersistentDataPath({});
    fs::remove_all(root, ec);
    return outcome;
}

int RunReplay(const Options& options) {
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Load(options.replay, error);
    if (!replay) {
        std::fprintf(stderr, "shellstack: %s\n", error.c_str());
        return 2;
    }
    std::optional<ReplayOutcome> outcome = PlayRecording(*replay, options.report, error);
    // Here the file was valid but its run could not be set up, hence 1 and not the 2 of a bad
    // file.
    if (!outcome) {
        std::fprintf(stderr, "shellstack: %s\n", error.c_str());
        return 1;
    }
    PrintOutcome(outcome->frames, outcome->digest);
    return 0;
}
