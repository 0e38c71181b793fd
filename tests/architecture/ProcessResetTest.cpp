// One reset of the whole process: every static the game and the runtime keep across scenes registers its
// own reset hook, and ResetGameProcess puts each back as a fresh launch has it.
#include "platform/ProcessReset.h"

#include "core/EventManager.h"
#include "core/LevelStats.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/Screen.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "skills/SkillState.h"
#include "support/GameProcess.h"
#include "support/RunnerState.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

// A subscriber that counts its calls, so a subscription that outlives the reset shows up as a
// non-zero count.
struct Listener {
    int heard = 0;
    void Hear() { ++heard; }
};
// The bus is given this object's address. At namespace scope it stays valid for the whole run,
// even if a subscription were still there after the test.
Listener g_listener;

// The background colour the program starts with, read before any test runs (a suite run in one process,
// as under node, has other tests' scenes change it before this test starts).
const Color LaunchBackground = RenderSettings::backgroundColor();

// Each case pairs a change to one piece of static state with a check that it is back. All the
// changes are made before a single reset, so the hooks are tested together and not one at a time.
TEST(ProcessResetTest, EveryStaticIsBackAtItsLaunchValue) {
    struct Case {
        const char* what;
        std::function<void()> dirty;
        // Not always a plain read: the random case draws a number and the bus case raises an
        // event, so each check runs once, after the reset.
        std::function<bool()> isFresh;
    };
    // The random case compares the first draw after the reset with this one, so it passes only if
    // the reset leaves the generator where this seed puts it. Changing the seed here alone breaks
    // that case.
    Random::InitState(0x5eed5eedULL);
    const float firstDraw = Random::value();
    const std::vector<Case> cases = {
        {"runner state", [] { EnterState(States::Dead); },
         [] { return PlayerController::PlayerState == States::Idle; }},
        {"paravane side",
         [] { PlayerMovementController::ParavaneSide = PlayerMovementController::ParavaneSides::Left; },
         [] {
             return PlayerMovementController::ParavaneSide == PlayerMovementController::ParavaneSides::None;
         }},
        {"active skill",
         [] {
             SkillState::ActiveSkill = SkillState::ActiveSkills::OnEndGameKnifeSkill;
             SkillState::ShouldGameFinish = true;
         },
         [] {
             return SkillState::ActiveSkill == SkillState::ActiveSkills::NoSkill &&
                    !SkillState::ShouldGameFinish;
         }},
        {"time scale", [] { Time::SetTimeScale(0.0f); }, [] { return Time::TimeScale() == 1.0f; }},
        {"screen", [] { Screen::SetSize(540, 960); },
         [] { return Screen::width() == 1080 && Screen::height() == 1920; }},
        {"application",
         [] {
             Application::Quit();
             Application::SetPlatform(Application::Platform::IPhone);
             Application::SetEditor(true);
             Application::SetTargetFrameRate(30);
         },
         [] {
             return !Application::quitRequested() && !Application::isMobilePlatform() &&
                    !Application::isEditor() && Application::targetFrameRate() == -1;
         }},
        {"random state", [] { Random::InitState(1); }, [firstDraw] { return Random::value() == firstDraw; }},
        {"level tallies", [] { LevelStats::Add(LevelStats::Cause::ToHazards, 4); },
         [] { return LevelStats::Get(LevelStats::Cause::ToHazards) == 0; }},
        {"render settings", [] { RenderSettings::SetBackgroundColor(Color(1.0f, 0.0f, 0.0f, 1.0f)); },
         [] { return RenderSettings::backgroundColor() == LaunchBackground; }},
        {"bus", [] { EventManager::OnGameWin.Subscribe<&Listener::Hear>(&g_listener); },
         [] {
             // Zeroed first so that only the Invoke below counts: a surviving subscription would
             // make it 1.
             g_listener.heard = 0;
             EventManager::OnGameWin.Invoke();
             return g_listener.heard == 0;
         }},
        {"scene objects", [] { GameObject::New("Leftover"); },
         [] { return GameObject::Find("Leftover") == nullptr; }},
    };
    // Clears what earlier tests in the same process left, so the changes below start from a reset
    // state.
    ResetGameProcess();
    for (const Case& c : cases)
        c.dirty();
    ResetGameProcess();
    for (const Case& c : cases)
        EXPECT_TRUE(c.isFresh()) << c.what;
}

// Only Engine is pinned to a position. The other checks compare pairs, so a new hook may go
// between them without changing this test.
TEST(ProcessResetTest, ObjectsGoFirstSoTheirTeardownStillFindsTheBus) {
    std::vector<std::string> names = ProcessReset::Names();
    // Must stop here on an empty list, since front() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Engine");
    // Index of a name in the list; a name that is not there gives names.size(), one past the last
    // index.
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("EventManager"), at("PlayerPrefs"));
    EXPECT_LT(at("PersistData"), at("PlayerController::PlayerState"));
}

} // namespace
