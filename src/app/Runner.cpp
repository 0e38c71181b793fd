/*
 * Takes one parsed set of options through a whole game and returns the exit status. RunGame hands
 * a replay over at once; otherwise it sets the process-wide platform, data path, seed and
 * services, copies the starting save if recording, queues the first scene and makes the bot, and
 * only then runs frames. These come from RunHeadless at a fixed step or from a DesktopLoop.
 * Teardown goes recording, bot, engine.
 */
#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/DesktopLoop.h"
#include "app/ReplayRun.h"
#include "app/WebMainLoop.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalReview.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr float HeadlessFrame = 1.0f / 60.0f;

// Without a frame limit or the bot nobody would ever tap: stop after this many frames then.
constexpr int DefaultHeadlessFrames = 600;

int RunHeadless(const Options& options, RunRecording* recording) {
    int frame = 0;
    int frames = options.frames;
    // A negative count means no limit. With frames at -1 and no bot the run stops after 600 steps,
    // 10 simulated seconds; with the bot it stays -1 and lasts until the game asks to quit.
    if (frames < 0 && !options.autoplay) frames = DefaultHeadlessFrames;
    while (!Application::quitRequested()) {
        if (frames >= 0 && frame >= frames) break;
        Engine::Step(HeadlessFrame);
        if (recording) recording->Observe();
        ++frame;
    }
    Scene* running = SceneManager::GetActiveScene();
    Debug::Log("headless run: " + std::to_string(frame) + " frames, ending in scene '" + running->name() +
               "' (build index " + std::to_string(running->buildIndex()) + ")");
    return 0;
}
} // namespace

int RunGame(const Options& options) {
    // Comes before any setup because PlayRecording takes platform, seed, ads and data path from
    // the recording; of the options only replay and report are used then.
    if (!options.replay.empty()) return RunReplay(options);
    Application::Platform platform = Application::Platform::Desktop;
    Application::ParsePlatform(options.platform, platform);
    Application::SetPlatform(platform);
    Application::SetEditor(options.editor);
    // Has to precede the RunRecording below, whose constructor reads the save files from this
    // path.
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    Random::InitState(options.seed);
    if (!options.remoteConfig.empty()) Services::RemoteConfiguration().SetSourceFile(options.remoteConfig);
    LocalAds::Settings& ads = Services::LocalAdsService().settings();
    LocalAds::ParseFill(options.ads, ads.fill);
    ads.adLength = options.adLength;
    ads.skipAds = options.adSkip;
    ads.overlay = !options.headless; // headless, an ad resolves on its own in two frames
    Services::LocalReviewService().settings().window = !options.headless;

    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr,
                     "shellstack: --screenshot draws the window; it cannot be used with --headless\n");
        return 2;
    }

    // The starting save is taken before anything runs.
    std::unique_ptr<RunRecording> recording;
    if (!options.record.empty())
        recording = std::make_unique<RunRecording>(options, !options.autoplay  ? "none"
                                                            : options.careless ? "careless"
                                                                               : "good");

    RegisterContent();
    if (options.scene.empty()) {
        SceneManager::LoadScene(0);
    } else {
        SceneManager::LoadScene(options.scene); // an unknown name queues nothing
        if (!SceneManager::HasPendingLoad()) {
            std::fprintf(stderr, "shellstack: no scene named '%s'\n", options.scene.c_str());
            return 2;
        }
    }
    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplay) {
        // Headless, the bot plays one level unless told otherwise.
        int levels = options.levels >= 0 ? options.levels : (options.headless && options.frames < 0 ? 1 : -1);
        // With no level count given (-1), a headless run without a frame limit gets 1, so that it
        // ends; headless with 300 frames gets -1 and the frame count ends it.
        bot = std::make_unique<AutoplayBot>(
            levels, options.careless ? AutoplayBot::Style::Careless : AutoplayBot::Style::Good, options.seed);
        bot->SetReportFile(options.report);
    }
#if defined(__EMSCRIPTEN__)
    // The page's loop goes on after this returns (and resets the runtime when it ends).
    if (!options.headless) return RunInBrowser(options, std::move(bot));
#endif
    // The bot exists by now, so the recorder wraps whatever backend is installed, and no frame has
    // run yet, so its count starts at 0.
    if (recording) recording->Start();
    int status =
        options.headless ? RunHeadless(options, recording.get()) : DesktopLoop(options, bot.get()).Run();
    // A game that ended well still returns 1 if its recording could not be written.
    if (recording && recording->Finish() != 0) status = 1;
    recording.reset();
    // Finish has already dropped the recorder, so Input no longer reaches the bot's backend
    // through it when the bot goes.
    bot.reset();
    Engine::Reset();
    return status;
}
