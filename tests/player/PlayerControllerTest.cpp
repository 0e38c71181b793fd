// The runner's state machine on the bus: starting, the end-game strip's triggers, winning and losing,
// fights, the timed stops and the knife, bridges.
#include "platform/Debug.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Telemetry.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerVfxController.h"
#include "player/RunnerWorld.h"
#include "skills/SkillSettings.h"

#include <vector>

namespace {

using States = PlayerController::PlayerStates;

// Counts what the runner raises on the bus.
struct BusProbe {
    // Plain counters, so a test can tell an event raised once from one raised twice, which a flag
    // would hide.
    int wins = 0;
    int loses = 0;
    int rescales = 0;
    int knives = 0;
    // One entry per payout, holding the multiplier it was raised with.
    std::vector<float> finishMoney;

    void Win() { ++wins; }
    void Lose() { ++loses; }
    void Rescale() { ++rescales; }
    void Knife() { ++knives; }
    void FinishMoney(float multiplier) { finishMoney.push_back(multiplier); }

    // The handlers are bound to this object's address, so the probe has to stay where it is while
    // subscribed. Calling this twice without clearing the bus in between would count each event
    // twice.
    void Attach() {
        EventManager::OnGameWin.Subscribe<&BusProbe::Win>(this);
        EventManager::OnGameLose.Subscribe<&BusProbe::Lose>(this);
        EventManager::OnReScaleCollectable.Subscribe<&BusProbe::Rescale>(this);
        EventManager::OnKnifeSkillUse.Subscribe<&BusProbe::Knife>(this);
        EventManager::OnGetFinishMoney.Subscribe<&BusProbe::FinishMoney>(this);
    }
};

// Each test builds its world itself instead of in SetUp, so it can set the level number or the
// start position first, and a test with a table of cases can build a new world for each case.
class PlayerControllerTest : public RunnerWorld {
protected:
    PlayerMovementController* movement() const { return runner()->GetComponent<PlayerMovementController>(); }


    // A thin trigger slab across the road at z, on the given layer.
    static GameObject* AddStripTrigger(const char* name, int layer, float z) {
        GameObject* go = GameObject::New(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // Raised by half its height, the box stands on the road: x from -4 to 4, y from 0 to 6,
        // and 0.2 to either side of z.
        box->SetSize(Vector3(8.0f, 6.0f, 0.4f));
        box->SetCenter(Vector3(0.0f, 3.0f, 0.0f));
        return go;
    }

    // Steps until the runner's z passes z (at most maxFrames).
    void RunPast(float z, int maxFrames = 600) {
        // Running out of frames is no failure here; a runner that stopped early shows up in the
        // checks that follow.
        for (int i = 0; i < maxFrames && runner()->transform()->position().z < z; ++i)
            Step();
    }

    // The telemetry records with this event name, in the order they were read. Records from
    // earlier worlds of the same test can be among them, which the level start test relies on.
    static std::vector<nlohmann::json> Lines(std::string_view event) {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["event"] == event) out.push_back(line);
        return out;
    }

    // Only the type is set; the other fields keep their defaults.
    static SkillSettings Skill(SkillSettings::SkillTypes type) {
        SkillSettings skill;
        skill.SkillType = type;
        return skill;
    }

    BusProbe bus;
};

// ---- the one writer of the runner state ----

TEST_F(PlayerControllerTest, AStateChangeOutsideTheTableIsLoggedAndRefused) {
    struct Case {
        States from;
        States to;
        bool allowed;
    };
    // Staying in the same state is allowed, even in Finish, while Dead and Finish let the runner
    // go nowhere else. Hold is reached from the finish wall and leads back to it, not to Run.
    const Case cases[] = {
        {States::Idle, States::Run, true},           {States::Idle, States::Dead, false},
        {States::Idle, States::OnFinishWall, false}, {States::Run, States::OnSwing, true},
        {States::OnSwing, States::Run, true},        {States::OnSwing, States::OnFinishWall, false},
        {States::Run, States::Hold, false},          {States::OnFinishWall, States::Hold, true},
        {States::Hold, States::OnFinishWall, true},  {States::Hold, States::Run, false},
        {States::Dead, States::Run, false},          {States::Dead, States::Finish, false},
        {States::Finish, States::Run, false},        {States::Finish, States::Hold, false},
        {States::Finish, States::Finish, true},      {States::Run, States::Run, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlayerController::StateName(c.from)) + " -> " + PlayerController::StateName(c.to));
        BuildWorld();
        EnterState(c.from);
        // Opened only after the starting state is entered, so that the error count covers just the
        // change under test.
        Debug::Capture log;
        EXPECT_EQ(PlayerController::ChangeState(c.to), c.allowed);
        // A refused change has to leave the old state in place as well as return false.
        EXPECT_EQ(PlayerController::PlayerState, c.allowed ? c.to : c.from);
        EXPECT_EQ(log.Count(Debug::Level::Error), c.allowed ? 0u : 1u);
        if (!c.allowed) {
            std::string change = std::string(PlayerController::StateName(c.from)) + " -> " +
                                 PlayerController::StateName(c.to);
            EXPECT_TRUE(log.Contains(Debug::Level::Error, change));
        }
        // The next case starts from a newly built world, not from the state this one ended in.
        Engine::Reset();
    }
}

TEST_F(PlayerControllerTest, AContinueGrantedAfterTheWinLeavesTheRunnerFinished) {
    BuildWorld();
    Step();
    EnterState(States::Finish);
    Debug::Capture log;
    // The skill asks for OnFinishWall, which the table refuses from Finish. The logged error shows
    // that the request was really made and turned down, not merely ignored.
    EventManager::OnUseSkill.Invoke(Skill(SkillSettings::SkillTypes::EndGameContinueBonusStack));
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_TRUE(log.Contains(Debug::Level::Error, "Finish -> OnFinishWall"));
}

// ---- states on the bus ----

TEST_F(PlayerControllerTest, TheRunnerIsIdleUntilTheGameStartsThenRuns) {
    // The state is static and outlives a world, so building the next one has to set it back to
    // Idle.
    EnterState(States::Dead); // whatever the last level left behind
    BuildWorld();
    EXPECT_EQ(PlayerController::PlayerState, States::Idle);
    EXPECT_EQ(count(), 0);
    Step(10);
    EXPECT_EQ(PlayerController::PlayerState, States::Idle);
    // Ten frames without a start event must not move the runner at all.
    EXPECT_FLOAT_EQ(runner()->transform()->position().z, 0.0f);

    EventManager::OnGameStart.Invoke();
    EXPECT_EQ(PlayerController::PlayerState, States::Run);
    Step(30);
    EXPECT_GT(runner()->transform()->position().z, 3.0f);
}

TEST_F(PlayerControllerTest, ALevelStartIsReportedOncePerLevelNumberAcrossRestarts) {
    // Counts over the whole telemetry record, not just the current attempt, so a second report
    // from a restart would show as 2.
    auto startsOf = [](int level) {
        int n = 0;
        for (auto& line : Lines("level_started"))
            if (line["parameters"]["level"] == level) ++n;
        return n;
    };
    data().CurrentLevel = 3;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        BuildWorld();
        Step();
        EventManager::OnGameStart.Invoke();
        EXPECT_EQ(PlayerController::PlayerState, States::Run);
        EXPECT_EQ(startsOf(3), 1);
        // This stored flag carries the fact over a restart. Its key begins with the level number,
        // so level 4 below still gets a report of its own.
        EXPECT_EQ(PlayerPrefs::GetInt("3_LevelStart", 0), 1);
        Engine::Reset(); // the level scene is reloaded
    }

    data().CurrentLevel = 4;
    BuildWorld();
    Step();
    EventManager::OnGameStart.Invoke();
    EXPECT_EQ(startsOf(3), 1);
    EXPECT_EQ(startsOf(4), 1);
}

// ---- the end-game strip ----

TEST_F(PlayerControllerTest, EachFinishGroundPassedAddsATenthToTheMultiplier) {
    // No ground at all is a case too: the multiplier must then stay at its starting 0.9.
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE("grounds " + std::to_string(n));
        BuildWorld(WithRoad());
        Step();
        std::vector<Ref<GameObject>> grounds;
        // The slabs stand at z 3, 5 and 7, all of them behind the runner once it has passed 10.
        for (int i = 0; i < n; ++i)
            grounds.emplace_back(AddStripTrigger("FinishGround", 17, 3.0f + 2.0f * static_cast<float>(i)));
        EXPECT_FLOAT_EQ(player()->finishMultiplier(), 0.9f);
        EventManager::OnGameStart.Invoke();
        RunPast(10.0f);

        // Added up step by step as the rule describes it: three grounds give 0.9, 1.0, 1.1 and
        // then 1.2.
        float expected = 0.9f;
        for (int i = 0; i < n; ++i)
            expected += 0.1f;
        EXPECT_FLOAT_EQ(player()->finishMultiplier(), expected);
        // A ground that has been counted leaves layer 17 for layer 0.
        for (auto& ground : grounds)
            EXPECT_EQ(ground->layer(), 0);
        Engine::Reset();
    }
}

TEST_F(PlayerControllerTest, AFinishGroundTouchedAgainCountsOnce) {
    BuildWorld(WithRoad());
    Step();
    AddStripTrigger("FinishGround", 17, 3.0f);
    EventManager::OnGameStart.Invoke();
    RunPast(5.0f);
    ASSERT_FLOAT_EQ(player()->finishMultiplier(), 1.0f);

    // Back in front of it and through it again.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    // A frame spent clear of the slab ends the old contact, so the second run is a new entry and
    // not the first one continuing.
    Step();
    RunPast(5.0f);
    EXPECT_FLOAT_EQ(player()->finishMultiplier(), 1.0f);
}

TEST_F(PlayerControllerTest, TheFinishEndWinsOnceAndPaysWithTheMultiplier) {
    BuildWorld(WithRoad());
    Step();
    bus.Attach();
    AddStripTrigger("FinishGround", 17, 3.0f);
    AddStripTrigger("FinishGround", 17, 5.0f);
    GameObject* end = AddStripTrigger("FinishEnd", 18, 8.0f);
    EventManager::OnGameStart.Invoke();
    // The runner stops at the end slab, whose near face is at 7.8, so it may never reach 8.5; the
    // frame limit then ends the loop.
    RunPast(8.5f, 120);
    Step();

    EXPECT_EQ(bus.wins, 1);
    ASSERT_EQ(bus.finishMoney.size(), 1u);
    // Both grounds lie before the end, so the payout is 1.1.
    EXPECT_FLOAT_EQ(bus.finishMoney[0], 0.9f + 0.1f + 0.1f);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_EQ(end->layer(), 0);

    // The runner has stopped; nothing more is raised.
    float z = runner()->transform()->position().z;
    // The runner may still be touching the end slab during these frames, and that must not win or
    // pay again.
    Step(60);
    EXPECT_EQ(bus.wins, 1);
    EXPECT_EQ(bus.finishMoney.size(), 1u);
    EXPECT_FLOAT_EQ(runner()->transform()->position().z, z);
}

TEST_F(PlayerControllerTest, TheFinishWallReportsTheStackCount) {
    // Set before the world is built, so that the runner starts in level 6 and the event can be
    // checked against it.
    data().CurrentLevel = 6;
    BuildWorld();
    Step();
    FillStack(7);
    bus.Attach();
    EnterState(States::Run);
    // This call takes the runner from Run to OnFinishWall; the event below then reports the stack.
    player()->GetEndGameColorList();
    EXPECT_EQ(PlayerController::PlayerState, States::OnFinishWall);
    EventManager::OnFinishWall.Invoke();

    auto events = Lines("custom_event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"]["name"], "LevelEndStackCount");
    EXPECT_EQ(events[0]["parameters"]["level"], 6);
    EXPECT_EQ(events[0]["parameters"]["values"]["StackCount"], 7);
    // With pieces to spend the strip goes on.
    EXPECT_EQ(bus.wins, 0);
    EXPECT_EQ(PlayerController::PlayerState, States::OnFinishWall);
}

TEST_F(PlayerControllerTest, TheFinishWallWithAnEmptyStackWinsAtOnce) {
    BuildWorld();
    Step();
    bus.Attach();
    EnterState(States::OnFinishWall);
    EventManager::OnFinishWall.Invoke();
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_EQ(bus.wins, 1);
    ASSERT_EQ(bus.finishMoney.size(), 1u);
    // No ground was passed, so the payout is the bare starting multiplier.
    EXPECT_FLOAT_EQ(bus.finishMoney[0], 0.9f);
    // The count is reported even when it is zero and the level ends at once.
    EXPECT_EQ(Lines("custom_event").at(0)["parameters"]["values"]["StackCount"], 0);
}

// ---- fights ----

TEST_F(PlayerControllerTest, ALostFightCostsTwoPiecesAndBelowZeroLosesTheLevel) {
    struct Case {
        int start;
        int after;
        bool lost;
    };
    // The stack stops at zero, but the loss depends on the count before that: 1 - 2 is below zero
    // and loses, while 2 - 2 is exactly zero and the run goes on.
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {5, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.start));
        BuildWorld();
        Step();
        FillStack(c.start);
        ASSERT_EQ(count(), c.start);
        bus.Attach();
        EnterState(States::Run);
        // Drops earlier pulses, so the last one recorded belongs to this fight.
        Haptics::ClearRecord();

        // The enemy's four pieces have no effect on the cost, which is two in every case.
        Transform* enemy = MakePieceHolder(4);
        player()->CheckMerge(enemy, false);
        EXPECT_EQ(count(), c.after);
        EXPECT_EQ(bus.loses, c.lost ? 1 : 0);
        EXPECT_EQ(PlayerController::PlayerState, c.lost ? States::Dead : States::Run);
        EXPECT_EQ(bus.rescales, 1);
        ASSERT_FALSE(Haptics::played().empty());
        EXPECT_EQ(Haptics::played().back().kind, Haptics::Kind::HeavyImpact);
        EXPECT_EQ(Label(), std::to_string(c.after));

        Engine::Reset();
        // Every round attaches the probe again, so the old subscriptions have to go first.
        // Assigning a new probe then zeroes the counters without changing the address.
        EventManager::ClearAll();
        bus = BusProbe();
    }
}

TEST_F(PlayerControllerTest, AWonFightTakesTheEnemyPiecesWithAMediumPulse) {
    BuildWorld();
    Step();
    FillStack(4);
    bus.Attach();
    EnterState(States::Run);
    Haptics::ClearRecord();

    Transform* enemy = MakePieceHolder(3);
    // Copied before the merge, because the holder is empty afterwards and the shells could no
    // longer be compared with it.
    std::vector<Transform*> pieces = enemy->children();
    player()->CheckMerge(enemy, true);
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(bus.rescales, 1);
    EXPECT_EQ(bus.loses, 0);
    ASSERT_FALSE(Haptics::played().empty());
    EXPECT_EQ(Haptics::played().back().kind, Haptics::Kind::MediumImpact);
    // The enemy's pieces are the innermost shells now.
    ASSERT_EQ(ShellCount(), 7);
    // The three pieces taken over hold indices 0 to 2, which moves the runner's own four outwards
    // to 3 to 6.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Shell(i), pieces[static_cast<size_t>(i)]);
    EXPECT_EQ(enemy->childCount(), 0);
}

// ---- timed stops ----

TEST_F(PlayerControllerTest, AStopRestoresTheSpeedTheRunnerHadAfterTheDelay) {
    struct Case {
        float speed;
        float delay;
    };
    // Two speeds, one of them not the usual 8.2, show that the stop remembers the speed it found
    // instead of setting a fixed one.
    for (const Case& c : {Case{8.2f, 0.5f}, Case{12.0f, 1.7f}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        BuildWorld();
        Step();
        EnterState(States::Run);
        movement()->_speed = c.speed;
        player()->StopNStartMoveAfterDelay(c.delay);
        EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
        float z = runner()->transform()->position().z;
        // The delay is checked from both sides: for 0.5 s the runner still stands at 0.45 s and
        // runs again at 0.55 s.
        StepSeconds(c.delay - 0.05f);
        EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
        EXPECT_FLOAT_EQ(runner()->transform()->position().z, z);
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(movement()->_speed, c.speed);
        Engine::Reset();
    }
}

TEST_F(PlayerControllerTest, TheEndGameJumpSkillStopsTheRunnerForAMoment) {
    BuildWorld();
    Step();
    EnterState(States::Run);
    EventManager::OnUseSkill.Invoke(Skill(SkillSettings::SkillTypes::EndGameJump));
    EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
    // Brackets the pause: still stopped after 0.8 s, moving again by 0.9 s.
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(movement()->_speed, 8.2f);
}

TEST_F(PlayerControllerTest, TheContinueSkillRestartsAtTheStartSpeedAfterItsPause) {
    BuildWorld();
    Step();
    // Hold is a state from which the table allows the return to OnFinishWall.
    EnterState(States::Hold);
    movement()->_speed = 15.0f; // accelerated on the strip before the stack ran out
    EventManager::OnUseSkill.Invoke(Skill(SkillSettings::SkillTypes::EndGameContinueBonusStack));
    EXPECT_EQ(PlayerController::PlayerState, States::OnFinishWall);
    EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
    // Back at the start speed, not the 15 it had; on the strip it then accelerates again.
    StepSeconds(1.75f);
    // The tolerance leaves room for what the runner has gained since it started again, yet is far
    // too small for 15 to pass.
    EXPECT_NEAR(movement()->_speed, 8.2f, 0.1f);
}

TEST_F(PlayerControllerTest, TheKnifeStopsTheRunnerUntilItHasLanded) {
    BuildWorld();
    Step();
    bus.Attach();
    EnterState(States::Run);
    // Not the start speed, so the check at the end can tell a restored speed from a reset one.
    movement()->_speed = 11.0f;
    player()->UseKnifeSkill();
    EXPECT_EQ(bus.knives, 1);
    EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);

    auto* vfx = runner()->GetComponent<PlayerVfxController>();
    Transform* knife = vfx->_knifePenTip.Get();
    // Up with the pen tip (0.4 s), then the knife drops for 1 s.
    StepSeconds(1.3f);
    EXPECT_FLOAT_EQ(movement()->_speed, 0.0f);
    EXPECT_TRUE(knife->gameObject()->activeSelf());
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(movement()->_speed, 11.0f);
    EXPECT_NEAR(knife->localPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(bus.knives, 1);
}

// ---- bridges ----

TEST_F(PlayerControllerTest, ABridgeLiftsTheRunnerLinearlyAndItsEndStopsTheClimb) {
    // Starting at height 1 shows that the climb is added to the runner's height and does not begin
    // at zero.
    BuildWorld(At(Vector3(0.0f, 1.0f, 0.0f)));
    Step();
    auto* vfx = runner()->GetComponent<PlayerVfxController>();
    TrailRenderer* trail = vfx->_trailRenderer.Get();

    EventManager::OnEnterBridge.Invoke(4.3f);
    EXPECT_TRUE(player()->IsOnBridge);
    EXPECT_FALSE(trail->emitting());
    // Half of 4.3 is 2.15 s, and the runner should be near 1 + 2.15 = 3.15 by then: a steady unit
    // per second.
    StepSeconds(4.3f / 2.0f);
    EXPECT_NEAR(runner()->transform()->position().y, 1.0f + 4.3f / 2.0f, 0.05f);

    EventManager::OnExitBridge.Invoke();
    // Taken right after the exit, in the middle of the climb. A climb still running would add
    // about one unit in the second that follows.
    float y = runner()->transform()->position().y;
    EXPECT_FALSE(player()->IsOnBridge);
    EXPECT_TRUE(trail->emitting());
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(runner()->transform()->position().y, y);
}

} // namespace
