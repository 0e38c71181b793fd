// Level 1 as a player sees it, played by the autoplay bot in this process and drawn at the phone's
// 1080 x 1920 at its key moments: the start, a merge, a hit, mid-run, on the finish strip, the win and
// the level-end screen. Every picture is kept as an artifact (build-*/artifacts/look/); four of them
// (start, mid-run, strip, level end) are also compared, shrunk to 270 x 480, with the reference
// pictures in tests/look/reference/, so a change to the look shows in review.
//
// The references are updated deliberately, never by the test on its own:
//     scripts/update-look-references build-ci
// (which runs this test with SHELLSTACK_UPDATE_LOOK=1: the pictures it takes become the references).
// Look at the new references before committing them.
//
// Only the pictures draw: the level is simulated at the fixed 1/60 s frame with the renderer off and
// switched on for the one frame of each picture, so the run is the headless run, frame for frame.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/CourseElements.h"
#include "core/LevelStats.h"
#include "core/PersistData.h"
#include "course/EnemyController.h"
#include "look/ImageDiff.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/MeshRenderer.h"
#include "player/PlayerController.h"
#include "render/GlRenderer.h"
#include "render/Window.h"
#include "support/GameProcess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using States = PlayerController::PlayerStates;

constexpr int Width = 1080, Height = 1920;
constexpr int Shrink = 4; // compared at 270 x 480
// A shrunk pixel differs when a channel is off by more than this; at most this share of them may.
constexpr ImageDiff::Tolerance Allowed{24, 0.015};

fs::path ReferenceDir() {
    return fs::path(SHELLSTACK_SOURCE_DIR).parent_path() / "tests" / "look" / "reference";
}
fs::path ArtifactDir() {
    return fs::path(SHELLSTACK_ARTIFACT_DIR) / "look";
}
// One window for the process, opened at the phone's size: a window resized later may keep drawing at
// its old size for a while under X.
struct Surface {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
};
Surface& PhoneSurface() {
    static Surface surface = [] {
        Surface s;
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.title = "Shellstack look";
        options.width = Width;
        options.height = Height;
        options.resizable = false;
        s.window = Window::Open(options, s.error);
        if (s.window) s.renderer = GlRenderer::Create(s.window.get(), s.error);
        return s;
    }();
    return surface;
}

bool Updating() {
    const char* v = std::getenv("SHELLSTACK_UPDATE_LOOK");
    return v && *v && std::string(v) != "0";
}

class LevelLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("shellstack-look-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        fs::create_directories(ArtifactDir());
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetGameProcess();
        Surface& s = PhoneSurface();
        ASSERT_TRUE(s.renderer) << s.error;
        ASSERT_EQ(s.window->drawableWidth(), Width) << "the display is too small for the phone's size";
        ASSERT_EQ(s.window->drawableHeight(), Height);
        _surface = &s;
        UseBuiltInCourse(false);
        Random::InitState(20261230);
    }
    // Boots the game on the given level, as a player who has reached it.
    void Boot(int level) {
        PersistData::Instance().CurrentLevel = level;
        PersistData::Instance().LevelCounter = level;
        RegisterContent();
        SceneManager::LoadScene(0);
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
        _frames += frames;
    }
    // Steps until done() holds (false if it never did within maxFrames).
    template <class Done> bool StepUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Draws the next frame, keeps it as an artifact and returns it.
    Bitmap Picture(const std::string& name) {
        Engine::AddSystem(_surface->renderer.get(), 100000);
        Step();
        Engine::RemoveSystem(_surface->renderer.get());
        Bitmap picture = _surface->renderer->ReadPixels();
        std::string error;
        EXPECT_TRUE(picture.WritePng((ArtifactDir() / (name + ".png")).string(), error)) << error;
        return picture;
    }
    // Compares a picture, shrunk, with its reference (or makes it the reference when updating).
    void Check(const std::string& name, const Bitmap& picture) {
        const Bitmap small = ImageDiff::Shrink(picture, Shrink);
        const fs::path reference = ReferenceDir() / (name + ".png");
        std::string error;
        if (Updating()) {
            fs::create_directories(ReferenceDir());
            EXPECT_TRUE(small.WritePng(reference.string(), error)) << error;
            std::printf("look: updated %s\n", reference.string().c_str());
            return;
        }
        Bitmap expected;
        ASSERT_TRUE(Bitmap::ReadPng(reference.string(), expected, error))
            << error << "\nno reference for " << name << ": run scripts/update-look-references";
        ImageDiff::Result r = ImageDiff::Compare(expected, small, Allowed.perPixel);
        if (!r.Within(Allowed)) {
            small.WritePng((ArtifactDir() / (name + "-now.png")).string(), error);
            ImageDiff::Highlight(expected, small, Allowed.perPixel)
                .WritePng((ArtifactDir() / (name + "-diff.png")).string(), error);
        }
        EXPECT_TRUE(r.Within(Allowed))
            << name << " no longer looks like its reference: " << r.Describe() << ".\nSee "
            << (ArtifactDir() / (name + "-diff.png")).string()
            << " (differences in red). If the change is meant, update the references "
               "(scripts/update-look-references) and review them in the commit.";
    }

    static PlayerController* Player() { return FindObjectOfType<PlayerController>(); }
    static int Count() {
        PlayerController* p = Player();
        return p ? p->PlayerLevel : -1;
    }
    static bool Running() { return Player() && PlayerController::PlayerState == States::Run; }

    Surface* _surface = nullptr;
    fs::path _dir;
    int _frames = 0;
};

} // namespace

TEST_F(LevelLookTest, LevelOneLooksAsItsReferencesAtItsKeyMoments) {
    Boot(1);
    AutoplayBot bot(1);
    // The start: the level is up, the runner waits for the tap.
    ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveBuildIndex() == 2 && Player(); }, 600));
    Step(12);
    ASSERT_EQ(PlayerController::PlayerState, States::Idle) << "the bot has not tapped yet";
    Check("level1-start", Picture("start"));

    // A merge: the first group joins the stack (the body squashes, the count pops).
    ASSERT_TRUE(StepUntil([] { return Running() && Count() > 0; }, 60 * 8));
    Step(5);
    Picture("merge");

    // Mid-run.
    ASSERT_TRUE(StepUntil([] { return Time::GameTime() >= 12.0f; }, 60 * 15));
    ASSERT_TRUE(Running());
    Check("level1-midrun", Picture("midrun"));

    // A hit: a block dropped right in the runner's way (the bot plays well and would not hit one).
    ASSERT_GE(Count(), 3);
    const Vector3 at = Player()->transform()->position();
    CourseElements::AddObstacle(Vector3(at.x, 0.0f, at.z + 1.2f));
    const int before = LevelStats::Get(LevelStats::Cause::ToHazards);
    ASSERT_TRUE(StepUntil([&] { return LevelStats::Get(LevelStats::Cause::ToHazards) > before; }, 60));
    Step(4);
    Picture("hit");

    // On the strip: the runner spends its stack on the finish strip's walls.
    ASSERT_TRUE(StepUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 60 * 40));
    Step(80);
    Check("level1-strip", Picture("strip"));

    // The win: confetti over the runner (the win comes a moment after the stack is spent).
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("Confetti") != nullptr; }, 60 * 40));
    Step(24);
    Picture("win");

    // The level-end screen, up a second after the win, before the bot answers it.
    Step(66);
    ASSERT_EQ(bot.levelsLeft(), 0) << "still on the level-end screen";
    Check("level1-end", Picture("end"));
}

// Level 2's enemies, seen as they come up the road: kept as a picture (enemy.png) for the eye, with each
// one's contact shadow on the road under it.
TEST_F(LevelLookTest, LevelTwosEnemiesComeUpTheRoadOnTheirShadows) {
    Boot(2);
    AutoplayBot bot(1);
    auto enemyAhead = [] {
        PlayerController* player = Player();
        if (!player || !Running()) return false;
        for (EnemyController* enemy : FindObjectsOfType<EnemyController>()) {
            float ahead = enemy->transform()->position().z - player->transform()->position().z;
            if (ahead > 7.0f && ahead < 12.0f) return true;
        }
        return false;
    };
    ASSERT_TRUE(StepUntil(enemyAhead, 60 * 40)) << "no enemy came up the road";
    Picture("enemy");
    int shadows = 0;
    for (EnemyController* enemy : FindObjectsOfType<EnemyController>()) {
        Transform* disc = enemy->transform()->Find("BlobShadow");
        if (!disc) continue;
        auto* renderer = disc->GetComponent<MeshRenderer>();
        if (renderer && renderer->enabled()) ++shadows;
    }
    EXPECT_GT(shadows, 0) << "the enemies stand on their shadows";
}
