// Pictures of the level order, kept as test artifacts: every level 2 s after its start tap, and the
// end-game strip of levels 1, 10 and 21, as the window draws them. Each level is played by the bot from
// a save at that level, headless (fast); at the moment a window opens on the running game, draws two
// frames, keeps its picture and closes, so a picture costs a few frames drawn.
#include "app/Autoplay.h"
#include "core/PersistData.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "player/PlayerController.h"
#include "support/WindowWorld.h"

#include <cstdio>
#include <fstream>
#include <set>

namespace {
using States = PlayerController::PlayerStates;

// The sanitizer build, ten times slower, takes the first levels only.
#if defined(__SANITIZE_ADDRESS__)
constexpr int LevelsToPicture = 10;
#else
constexpr int LevelsToPicture = 21;
#endif

// Distinct colours on a coarse grid: a picture of a level has many, a blank or one-colour window few.
size_t Colours(const Bitmap& picture) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height(); y += 8)
        for (int x = 0; x < picture.width(); x += 8) {
            const Bitmap::Pixel p = picture.At(x, y);
            colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
        }
    return colours.size();
}

class LevelPicturesTest : public WindowWorld {
protected:
    // A fresh process on a save at level n; the bot plays it headless until the moment (2 s after the
    // start tap, or 2.5 s onto the strip), then the window draws the game and its picture is kept.
    Bitmap Picture(int level, bool onStrip, const std::string& name) {
        ResetGameProcess();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        std::ofstream(_dir / "Persist Brevlon")
            << "{\"CurrentLevel\":" << level << ",\"LevelCounter\":" << level << "}";
        Application::SetPersistentDataPath(_dir);
        RegisterContent();
        SceneManager::LoadScene(0);
        // Capture mode: fixed 1/60 s frames, no pacing to the clock; its own picture never falls due.
        _options.screenshot = "unused.png";
        _options.screenshotAt = 1e9f;
        AutoplayBot bot(1);
        float since = -1.0f;
        const States moment = onStrip ? States::OnFinishWall : States::Run;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            Engine::Step(1.0f / 60.0f);
            if (!FindObjectOfType<PlayerController>() || PlayerController::PlayerState != moment) continue;
            if (since < 0.0f) since = Time::GameTime();
            if (Time::GameTime() >= since + (onStrip ? 2.5f : 2.0f)) break;
        }
        EXPECT_EQ(PlayerController::PlayerState, moment) << name << ": the moment never came";
        OpenWindow(&bot);
        EXPECT_TRUE(Ticks(2)) << name;
        Bitmap picture = Keep(name);
        _loop.reset();
        return picture;
    }
};

TEST_F(LevelPicturesTest, EveryLevelTwoSecondsAfterTheStart) {
    Bitmap previous;
    for (int level = 1; level <= LevelsToPicture; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level-%02d-2s.png", level);
        Bitmap picture = Picture(level, false, name);
        EXPECT_GT(Colours(picture), 24u) << name << ": the road, the runner and the sky are drawn";
        if (!previous.empty()) {
            EXPECT_NE(picture.bytes(), previous.bytes()) << name << ": each level has its own look";
        }
        previous = picture;
    }
}

TEST_F(LevelPicturesTest, TheStripOfLevelsOneTenAndTwentyOne) {
    for (int level : {1, 10, 21}) {
        if (level > LevelsToPicture) continue;
        char name[32];
        std::snprintf(name, sizeof name, "level-%02d-strip.png", level);
        EXPECT_GT(Colours(Picture(level, true, name)), 24u) << name;
    }
}

} // namespace
