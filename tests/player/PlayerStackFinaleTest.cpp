// The stack on the end-game strip: the finish-wall snapshot, proportional shrinking at each numbered
// obstacle, the use-up with its continue offer, the re-basing after a continue, and the knife.
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "player/RunnerWorld.h"
#include "skills/SkillSettings.h"

namespace {

using States = PlayerController::PlayerStates;

class PlayerStackFinaleTest : public RunnerWorld {
protected:
    // A runner with n shells and a count of n, at the finish wall.
    void ReachFinishWall(int shells, int level = 1) {
        data().CurrentLevel = level;
        Options options;
        options.remoteController = true;
        BuildWorld(options);
        Step();
        FillStack(shells, 0.8f);
        EnterState(States::OnFinishWall);
        stack()->EndGameThings();
    }
};

// The worked strip: 20 shells and a count of 20 (reference 19), obstacles of 5. The count goes 15, 10, 5;
// the obstacles remove 4, 7 and 5 shells; the pen tip's growth goes 27.74 -> 21.9, 11.53, 3.03 while its
// height and the body holder move the share t = 4/19, 9/19, 14/19 of the way to their empty values.
TEST_F(PlayerStackFinaleTest, StripShrinksTheStackInProportion) {
    ReachFinishWall(20);
    EXPECT_EQ(stack()->endGameStackForTests(), 19);
    EXPECT_EQ(stack()->onEndGameStackCount(), 19);
    EXPECT_NEAR(stack()->penTipBlend(), 27.74f, 1e-3f);
    const float scale0 = PenTip()->transform()->localScale().y;
    const float holder0 = MeshHolder()->localPosition().y;
    const float tipThickness = PenTip()->GetBlendShapeWeight(0);
    EventRecorder<int> distances(EventManager::OnCameraChangeDistance);

    struct Obstacle {
        int count;
        int removed;
        float growth;
        float t;
    };
    const Obstacle obstacles[] = {
        {15, 4, 21.9f, 4.0f / 19.0f}, {10, 7, 11.53f, 9.0f / 19.0f}, {5, 5, 3.03f, 14.0f / 19.0f}};
    int shells = 20;
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE("count " + std::to_string(o.count));
        std::vector<Ref<Transform>> doomed;
        for (int i = shells - 1; i >= shells - o.removed; --i)
            doomed.emplace_back(Shell(i));
        Ref<Transform> spared = Shell(shells - o.removed - 1);
        stack()->EndGameTakeDamage(5);
        EXPECT_EQ(count(), o.count);
        EXPECT_EQ(Label(), std::to_string(o.count));
        StepSeconds(0.6f);
        shells -= o.removed;
        EXPECT_EQ(ShellCount(), shells);
        for (const auto& d : doomed)
            EXPECT_FALSE(d) << "the top shells went";
        EXPECT_TRUE(spared);
        EXPECT_NEAR(stack()->penTipBlend(), o.growth, 0.01f);
        EXPECT_NEAR(PenTip()->GetBlendShapeWeight(1), o.growth, 0.01f);
        EXPECT_NEAR(PenTip()->transform()->localScale().y, scale0 + (0.81f - scale0) * o.t, 1e-4f);
        EXPECT_NEAR(MeshHolder()->localPosition().y, holder0 + (0.6087f - holder0) * o.t, 1e-4f);
        EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(0), tipThickness) << "thickness stays on the strip";
    }

    // The last obstacle uses the stack up: every shell shrinks away, the runner moves 2 forward, and the
    // level is won 2 s later (no continue on level 1).
    EventRecorder<> wins(EventManager::OnGameWin);
    EventRecorder<> offers(EventManager::OnContinueOffer);
    std::vector<Ref<Transform>> rest;
    for (Transform* t : stackHolder()->children())
        rest.emplace_back(t);
    const float z0 = runner()->transform()->position().z;
    stack()->EndGameTakeDamage(5);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    StepSeconds(0.4f);
    for (const auto& r : rest) {
        ASSERT_TRUE(r);
        EXPECT_LT(r->localScale().y, 0.35f);
    }
    StepSeconds(0.1f);
    for (const auto& r : rest)
        EXPECT_FALSE(r);
    EXPECT_NEAR(runner()->transform()->position().z, z0 + 2.0f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(1), 0.0f);
    StepSeconds(1.2f);
    EXPECT_EQ(wins.count(), 0u);
    StepSeconds(0.1f);
    EXPECT_EQ(wins.count(), 1u);
    EXPECT_EQ(offers.count(), 0u);
    ASSERT_EQ(distances.count(), 4u);
    EXPECT_EQ(distances.values, (std::vector<std::tuple<int>>{{15}, {10}, {5}, {0}}));
}

// The camera hears the count before it is clamped at 0.
TEST_F(PlayerStackFinaleTest, OverkillReportsTheNegativeCount) {
    ReachFinishWall(3);
    EventRecorder<int> distances(EventManager::OnCameraChangeDistance);
    stack()->EndGameTakeDamage(8);
    ASSERT_EQ(distances.count(), 1u);
    EXPECT_EQ(std::get<0>(distances.values[0]), -5);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Label(), "0");
}

// An obstacle of damage 0 after earlier losses still removes shells: t stays the same while the index
// of the highest removable shell has fallen.
TEST_F(PlayerStackFinaleTest, ZeroDamageAfterLossesStillRemovesShells) {
    ReachFinishWall(20);
    stack()->EndGameTakeDamage(5);
    StepSeconds(0.6f);
    ASSERT_EQ(ShellCount(), 16);
    stack()->EndGameTakeDamage(0);
    StepSeconds(0.6f);
    EXPECT_EQ(count(), 15);
    EXPECT_EQ(ShellCount(), 13);
    EXPECT_EQ(stack()->onEndGameStackCount(), 12);
}

// Obstacles closer together than the 0.5 s animations: shells already shrinking go on their own timers,
// later obstacles never reach them again, and the use-up takes what is left.
TEST_F(PlayerStackFinaleTest, ObstaclesFasterThanTheAnimations) {
    ReachFinishWall(20);
    for (int damage : {5, 5, 5}) {
        stack()->EndGameTakeDamage(damage);
        Step(3);
    }
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(stack()->onEndGameStackCount(), 3);
    EXPECT_EQ(ShellCount(), 20) << "the removed shells are still shrinking";
    EXPECT_LT(stack()->penTipBlend(), 27.74f);
    stack()->EndGameTakeDamage(5);
    StepSeconds(0.6f);
    EXPECT_EQ(ShellCount(), 0);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(1), 0.0f);
}

// Reaching the finish wall with no shells wins at once.
TEST_F(PlayerStackFinaleTest, FinishWallWithNoShellsWinsAtOnce) {
    BuildWorld();
    Step();
    EventRecorder<> wins(EventManager::OnGameWin);
    EnterState(States::OnFinishWall);
    EventManager::OnFinishWall.Invoke();
    EXPECT_EQ(wins.count(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
}

// Above the visible cap a strip obstacle peels off a copy of the top shell in the colour of another
// shell; the shells and the snapshot stay.
TEST_F(PlayerStackFinaleTest, StripAboveTheCapPeelsOffACopy) {
    ReachFinishWall(150);
    ASSERT_EQ(ShellCount(), 100);
    auto inner = Material::Create("Inner", Material::Shader::Lit, Color::White());
    for (int i = 0; i < 99; ++i)
        Skin(Shell(i))->SetSharedMaterial(inner);
    const int snapshot = stack()->onEndGameStackCount();

    stack()->EndGameTakeDamage(10);
    EXPECT_EQ(count(), 140);
    EXPECT_EQ(ShellCount(), 100);
    ASSERT_EQ(fakeStackHolder()->childCount(), 1);
    Ref<Transform> copy = fakeStackHolder()->GetChild(0);
    EXPECT_EQ(PieceMaterial(copy.Get()), inner);
    EXPECT_LT(glm::length(copy->position() - TopShell()->position()), 1e-4f);
    StepSeconds(0.4f);
    ASSERT_TRUE(copy);
    EXPECT_LT(copy->localScale().y, 0.35f);
    StepSeconds(0.15f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(stack()->onEndGameStackCount(), snapshot);
}

// With the default remote values a continue is offered on levels 5, 10, 15 ... when the stack is used up,
// once per level; otherwise the level is won. Either way the event follows 2 s later.
TEST_F(PlayerStackFinaleTest, ContinueOfferSchedule) {
    struct Case {
        int level;
        bool continued; // a continue was already taken in this level
        bool offer;
    };
    for (const Case c : {Case{1, false, false}, Case{4, false, false}, Case{5, false, true},
                         Case{7, false, false}, Case{10, false, true}, Case{15, false, true},
                         Case{16, false, false}, Case{5, true, false}, Case{10, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.continued ? ", continued" : ""));
        ReachFinishWall(3, c.level);
        skills()->ShouldGameFinish = c.continued;
        EventRecorder<> wins(EventManager::OnGameWin);
        EventRecorder<> offers(EventManager::OnContinueOffer);
        stack()->EndGameTakeDamage(3);
        EXPECT_EQ(PlayerController::PlayerState, c.offer ? States::Hold : States::Finish);
        StepSeconds(1.95f);
        EXPECT_EQ(wins.count() + offers.count(), 0u);
        StepSeconds(0.1f);
        EXPECT_EQ(offers.count(), c.offer ? 1u : 0u);
        EXPECT_EQ(wins.count(), c.offer ? 0u : 1u);
        Engine::Reset();
        PersistData::ResetInstance();
    }
}

// A remote frequency of 0 admits only the start level itself.
TEST_F(PlayerStackFinaleTest, ContinueFrequencyZeroOffersOnlyAtTheStartLevel) {
    Services::RemoteConfiguration().SetValue("Continue_Offer_Level_Frequency", 0);
    Services::RemoteConfiguration().SetValue("Continue_Offer_Start_Level", 3);
    for (const auto& [level, offer] : {std::pair{3, true}, std::pair{2, false}, std::pair{6, false}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ReachFinishWall(2, level);
        stack()->EndGameTakeDamage(2);
        EXPECT_EQ(PlayerController::PlayerState, offer ? States::Hold : States::Finish);
        Engine::Reset();
        PersistData::ResetInstance();
    }
}

// Taking the continue: the bonus pieces arrive, the snapshot is re-based one frame later on the full-size
// values, and the next use-up wins without a second offer.
TEST_F(PlayerStackFinaleTest, ContinueRebasesAndIsNeverOfferedTwice) {
    ReachFinishWall(6, 5);
    stack()->EndGameTakeDamage(6);
    ASSERT_EQ(PlayerController::PlayerState, States::Hold);
    StepSeconds(2.1f);
    ASSERT_EQ(ShellCount(), 0);

    SkillSettings continueSkill;
    continueSkill.SkillType = SkillSettings::SkillTypes::EndGameContinueBonusStack;
    EventManager::OnUseSkill.Invoke(continueSkill);
    EXPECT_TRUE(skills()->ShouldGameFinish);
    EXPECT_EQ(count(), 200);
    EXPECT_EQ(stack()->endGameStackForTests(), 5) << "not before the next frame";
    Step();
    EXPECT_EQ(stack()->endGameStackForTests(), 100);
    // 100 shells and the flashed extra one.
    EXPECT_EQ(stack()->onEndGameStackCount(), 99);
    EXPECT_FLOAT_EQ(stack()->penTipBlend(), 89.0f);
    StepSeconds(0.8f);

    // The next obstacle shrinks from the full-size values: t = (100 − 90) / 100.
    stack()->EndGameTakeDamage(110);
    StepSeconds(0.6f);
    EXPECT_EQ(count(), 90);
    EXPECT_EQ(ShellCount(), 91);
    EXPECT_NEAR(PenTip()->transform()->localScale().y, 3.19f + (0.81f - 3.19f) * 0.1f, 1e-4f);
    EXPECT_NEAR(MeshHolder()->localPosition().y, 2.38f + (0.6087f - 2.38f) * 0.1f, 1e-4f);
    EXPECT_NEAR(stack()->penTipBlend(), 89.0f * 0.9f, 1e-3f);

    EventRecorder<> wins(EventManager::OnGameWin);
    EventRecorder<> offers(EventManager::OnContinueOffer);
    stack()->EndGameTakeDamage(90);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    StepSeconds(2.1f);
    EXPECT_EQ(offers.count(), 0u);
    EXPECT_EQ(wins.count(), 1u);
}

// ContinueSkillUse on its own: nothing changes until the next frame.
TEST_F(PlayerStackFinaleTest, ContinueSkillUseWaitsOneFrame) {
    ReachFinishWall(30);
    stack()->EndGameTakeDamage(10);
    StepSeconds(0.6f);
    const float blend = stack()->penTipBlend();
    level()->SpawnCollectable(40);
    stack()->ContinueSkillUse();
    EXPECT_EQ(stack()->endGameStackForTests(), 29);
    EXPECT_FLOAT_EQ(stack()->penTipBlend(), blend);
    Step();
    EXPECT_EQ(stack()->endGameStackForTests(), 60);
    EXPECT_EQ(stack()->onEndGameStackCount(), ShellCount() - 2);
    EXPECT_FLOAT_EQ(stack()->penTipBlend(), 89.0f);
}

// The knife takes the first five strip obstacles without damage and closes on the fifth; the sixth
// deals damage although the skill state stays set.
TEST_F(PlayerStackFinaleTest, KnifeAbsorbsFiveObstacles) {
    ReachFinishWall(20);
    SkinnedMeshRenderer* defaultTip = PenTip();
    player()->UseKnifeSkill();
    StepSeconds(1.6f);
    SkinnedMeshRenderer* knife = PenTip();
    ASSERT_NE(knife, defaultTip) << "the knife is the pen tip now";
    SkillManager::ActiveSkill = SkillManager::ActiveSkills::OnEndGameKnifeSkill;

    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE("obstacle " + std::to_string(i));
        stack()->EndGameTakeDamage(4);
        EXPECT_EQ(count(), 20);
        EXPECT_EQ(stack()->endGameKnifeCounter(), i);
        EXPECT_EQ(PenTip(), i < 5 ? knife : defaultTip);
        Step(3);
    }
    StepSeconds(0.3f);
    EXPECT_FALSE(knife->gameObject()->activeSelf()) << "closed";
    EXPECT_TRUE(defaultTip->gameObject()->activeSelf());
    EXPECT_EQ(ShellCount(), 20);

    stack()->EndGameTakeDamage(4);
    EXPECT_EQ(count(), 16);
    EXPECT_EQ(stack()->endGameKnifeCounter(), 6);
    EXPECT_EQ(SkillManager::ActiveSkill, SkillManager::ActiveSkills::OnEndGameKnifeSkill);
}

} // namespace
