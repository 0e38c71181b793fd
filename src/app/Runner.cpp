#include "app/Runner.h"

#include <cstdio>

#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace {
constexpr float HeadlessFrame = 1.0f / 60.0f;

int RunHeadless(const Options& options) {
    int frame = 0;
    while (!Application::quitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        Engine::Step(HeadlessFrame);
        ++frame;
    }
    return 0;
}
} // namespace

int RunGame(const Options& options) {
    Application::Platform platform = Application::Platform::Desktop;
    Application::ParsePlatform(options.platform, platform);
    Application::SetPlatform(platform);
    Application::SetEditor(options.editor);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    Random::InitState(options.seed);

    RegisterContent();
    SceneManager::LoadScene(0);
    int status = RunHeadless(options);
    Engine::Reset();
    return status;
}
