// The strip behind the finish wall as it is built: the floor, the slots and their numbering, colours and
// reductions, the timed creation after the finish line, the skill offer's schedule, the jump skill's pad
// and the end-game record sign.
#include "course/JumpController.h"
#include "finale/FinaleWorld.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "skills/SkillSettings.h"

namespace {

// Checks what stands behind the finish line by building the real scene, stepping it at 60 frames a
// second and reading back positions, numbers, colours and stored values. A test first writes its
// settings into data(), then calls BuildFinale, and the first Step runs Start, which lays the
// floor and the first slots. StartRunning and RunUntil then take the runner over the line, after
// which the remaining slots appear over time. Obstacles and piles come back sorted by z, so an
// index into those lists means distance along the strip. Calling BuildFinale again replaces the
// scene while data() and PlayerPrefs carry over, which is how restarts are played.
class EndGameStripTest : public FinaleWorld {
protected:
    // Builds the strip and crosses the finish line; all 51 slots exist when this returns.
    void BuildWholeStrip() {
        BuildFinale();
        Step();
        StartRunning(5);
        // A failed ASSERT returns from this helper and not from the calling test. It also requires
        // the helper to return void.
        ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
        // With its movement off, the runner can't reach the obstacles and hit them while the
        // remaining slots are still appearing.
        ParkRunner();
        // Fifteen slots exist once the line is crossed and at most one is added per frame, so the
        // other 36 need at least 36 of these 60 frames.
        StepSeconds(1.0f);
        ASSERT_EQ(wall()->slotsCreated(), 51);
    }
    // Local z of a child of the wall.
    float LocalZ(const Component* c) const {
        // Measured in the wall's own space, so the results don't depend on FinishZ.
        return wall()->transform()->InverseTransformPoint(c->transform()->position()).z;
    }
    // Inverts the spacing of the strip: slot k stands at local z 10 + 13k. An object at 140 gives
    // (140 - 10) / 13 = 10. Rounding rather than truncating keeps a tiny float error from dropping
    // an object into the slot before.
    int SlotOf(const Component* c) const {
        return static_cast<int>(std::lround((LocalZ(c) - 10.0f) / 13.0f));
    }
};

// The value before any reduction, written out separately from the game's own table so that the two
// check each other. Slot 12 gives 20 and slot 49 gives 250. Cash slots get a number here too, but
// callers ask only about obstacles.
int ExpectedNumber(int slot) {
    // By groups of five slots (a cash pile takes the first slot of every ten).
    if (slot < 5) return 5;
    if (slot < 10) return 10;
    if (slot < 15) return 20;
    if (slot < 20) return 30;
    if (slot < 25) return 40;
    if (slot < 30) return 50;
    if (slot < 35) return 75;
    if (slot < 40) return 100;
    if (slot < 45) return 150;
    return 250;
}

TEST_F(EndGameStripTest, TheFloorRunsFromX1ToX11Point2In52Tiles) {
    BuildFinale();
    Step();
    Transform* floor = wall()->_finishGroundHolder.Get();
    ASSERT_EQ(floor->childCount(), 52);
    // The label grows by 0.2 per tile from 1.0: tile 25 shows 1.0 + 25 * 0.2 = 6.0 and tile 51
    // shows 1.0 + 51 * 0.2 = 11.2.
    const std::pair<int, const char*> samples[] = {{0, "x1.0"}, {1, "x1.2"}, {25, "x6.0"}, {51, "x11.2"}};
    for (auto [k, label] : samples) {
        Transform* tile = floor->GetChild(k);
        EXPECT_NEAR(tile->localPosition().z, 13.0f * static_cast<float>(k), 1e-3f);
        for (TextMesh* text : tile->gameObject()->GetComponentsInChildren<TextMesh>(true))
            EXPECT_EQ(text->text(), label) << "tile " << k;
    }
}

TEST_F(EndGameStripTest, FourteenSlotsAtTheStartAndTheRestAfterTheFinishLine) {
    BuildFinale();
    Step();
    // These are slots 0 to 13. Slot 10 holds the pile, which leaves 13 obstacles.
    EXPECT_EQ(wall()->slotsCreated(), 14);
    EXPECT_EQ(Obstacles().size(), 13u);
    EXPECT_EQ(CashPiles().size(), 1u);
    EXPECT_EQ(Obstacles().front()->ObstacleNumber, 5);
}

TEST_F(EndGameStripTest, TheStripTableWithoutReductions) {
    BuildWholeStrip();
    std::vector<EndGameObstacle*> obstacles = Obstacles();
    // Of the 51 slots, 10, 20, 30, 40 and 50 hold cash, so 46 are left for obstacles.
    ASSERT_EQ(obstacles.size(), 46u);
    int order = 0;
    for (EndGameObstacle* o : obstacles) {
        int slot = SlotOf(o);
        // Slot 0 is the one multiple of ten that holds an obstacle; the first pile comes at slot
        // 10.
        EXPECT_TRUE(slot == 0 || slot % 10 != 0) << "no obstacle on cash slot " << slot;
        EXPECT_EQ(o->ObstacleNumber, ExpectedNumber(slot)) << "slot " << slot;
        EXPECT_EQ(o->numberText()->text(), std::to_string(ExpectedNumber(slot)));
        // The order counts obstacles and skips piles, so slot 9 has order 10 and slot 11, just
        // behind the first pile, has order 11. The check relies on Obstacles() being sorted by z.
        EXPECT_EQ(o->obstacleOrder(), ++order) << "1-based creation order along the strip";
    }
    EXPECT_EQ(obstacles.back()->ObstacleNumber, 250) << "the one before the last pile";

    std::vector<EndGameCashController*> piles = CashPiles();
    ASSERT_EQ(piles.size(), 5u);
    for (size_t k = 0; k < piles.size(); ++k) {
        EXPECT_EQ(SlotOf(piles[k]), 10 * static_cast<int>(k + 1));
        EXPECT_EQ(piles[k]->IsLastCash, k == 4);
    }
    // The last pile is in slot 50, at 10 + 50 * 13 = 660.
    EXPECT_NEAR(LocalZ(piles.back()), 660.0f, 1e-3f);
}

TEST_F(EndGameStripTest, EachCashPileStartsTheNextColourAndTheLastColourRepeats) {
    BuildWholeStrip();
    const std::vector<Color>& colours = wall()->_obstacleColors;
    ASSERT_EQ(colours.size(), 5u);
    for (EndGameObstacle* o : Obstacles()) {
        // Integer division gives the number of piles passed so far: slot 9 is in group 0, slot 11
        // in group 1 and slot 49 in group 4, the last of the five colours.
        int group = std::min(SlotOf(o) / 10, 4);
        Color c = o->GetComponentInChildren<MeshRenderer>(true)->material()->color();
        EXPECT_NEAR(c.r, colours[static_cast<size_t>(group)].r, 1e-5f) << "slot " << SlotOf(o);
        EXPECT_NEAR(c.g, colours[static_cast<size_t>(group)].g, 1e-5f) << "slot " << SlotOf(o);
    }
}

TEST_F(EndGameStripTest, TheLastPileIsOneBigBundle) {
    BuildWholeStrip();
    Transform* last = CashPiles().back()->transform();
    // An ordinary pile serves as the reference for height, so the check below holds the raise of
    // 1.15 and not an absolute position.
    Transform* ordinary = CashPiles().front()->transform();
    EXPECT_FALSE(last->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(last->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(last->GetChild(2)->gameObject()->activeSelf());
    EXPECT_NEAR(last->GetChild(1)->localScale().x, 3.5f, 1e-5f);
    EXPECT_NEAR(last->GetChild(1)->localPosition().y - ordinary->GetChild(1)->localPosition().y, 1.15f,
                1e-5f);
    for (const Ref<Rigidbody>& body : CashPiles().back()->rigidbodies())
        EXPECT_TRUE(body.Get()->isKinematic()) << "held still until hit";
    // The count covers the bodies of the middle bundle alone; those of the two hidden bundles must
    // not be in the list.
    EXPECT_EQ(CashPiles().back()->rigidbodies().size(), 6u) << "only the bundle that is shown";
}

TEST_F(EndGameStripTest, HealthReductionAndDestroyPower) {
    struct Case {
        int reduction;
        int power;
        int firstNumber; // shown on slots 0-4
        int tenCost;     // what a slot-5 obstacle (10 before reductions) costs
    };
    // The number shown is 5 minus the reduction, and the cost is 10 minus both reduction and
    // power, neither going below 0. Power leaves the number alone: {0, 3} still shows 5 but
    // charges 7. In {7, 0} the number stops at 0 while the cost is 3, and in {3, 12} the cost
    // would be -5 and becomes 0.
    const Case cases[] = {{0, 0, 5, 10}, {7, 0, 0, 3}, {0, 3, 5, 7}, {3, 12, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reduction " + std::to_string(c.reduction) + ", power " + std::to_string(c.power));
        data().EndGameObstacleHealthReduceAmount = c.reduction;
        data().EndGameDestroyPower = c.power;
        // The scene is rebuilt for each case because a slot takes the reduction when it is
        // created.
        BuildFinale();
        Step();
        std::vector<EndGameObstacle*> obstacles = Obstacles();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(obstacles[static_cast<size_t>(i)]->numberText()->text(), std::to_string(c.firstNumber));
        // The first five obstacles cost at most 5 * 5 = 25, so at least 15 pieces are left for
        // slot 5. With fewer than 10 left, the stack would run out and hide the full charge.
        StartRunning(40);
        ASSERT_TRUE(RunUntil([&] { return obstacles[4]->isHit(); }, 10.0f));
        // Read after slot 4 has been paid and before slot 5 is reached, so the difference is the
        // cost of that one obstacle.
        const int before = count();
        ASSERT_TRUE(RunUntil([&] { return obstacles[5]->isHit(); }, 5.0f));
        EXPECT_EQ(before - count(), c.tenCost);
    }
}

TEST_F(EndGameStripTest, SlotsAppearOnlyWhileGameTimeRuns) {
    BuildFinale();
    Step();
    StartRunning(5);
    ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
    EXPECT_EQ(wall()->slotsCreated(), 15) << "slot 14 comes at once";
    // With the time scale at 0, frames still step but no game time passes, so 30 of them must add
    // nothing.
    Time::SetTimeScale(0.0f); // a pop-up
    Step(30);
    EXPECT_EQ(wall()->slotsCreated(), 15);
    // What was bought meanwhile applies to every slot created from now on.
    data().EndGameObstacleHealthReduceAmount = 4;
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(wall()->slotsCreated(), 16) << "one obstacle per 0.01 s, at most one per frame";
    // The 35 slots still to come need 35 frames at one per frame, well within these 60.
    StepSeconds(1.0f);
    EXPECT_EQ(wall()->slotsCreated(), 51);
    for (EndGameObstacle* o : Obstacles()) {
        int slot = SlotOf(o);
        // Slots 0 to 14 existed before the purchase and keep their number. Slot 15 is the first
        // one reduced, from 30 to 26, and slot 49 shows 246.
        EXPECT_EQ(o->ObstacleNumber, slot >= 15 ? ExpectedNumber(slot) - 4 : ExpectedNumber(slot))
            << "slot " << slot;
    }
}

TEST_F(EndGameStripTest, TheSkillOfferSchedule) {
    struct Case {
        int start, frequency;
        std::vector<int> due, notDue;
    };
    // A positive frequency repeats from the start level, so 5 with 3 gives 5, 8, 11 and 14. Zero
    // offers the skill at the start level alone, and -1 at every level from the start on. Levels
    // before the start are not due, whatever the frequency.
    const Case cases[] = {{5, 3, {5, 8, 11, 14}, {4, 6, 7, 9, 10}},
                          {5, 0, {5}, {4, 6, 8, 10}},
                          {5, -1, {5, 6, 7, 20}, {1, 4}},
                          {3, 4, {3, 7, 11}, {1, 2, 4, 5, 9}}};
    for (const Case& c : cases) {
        for (int level : c.due)
            EXPECT_TRUE(EndGameController::IsSkillOfferDue(level, c.start, c.frequency)) << level;
        for (int level : c.notDue)
            EXPECT_FALSE(EndGameController::IsSkillOfferDue(level, c.start, c.frequency)) << level;
    }
}

TEST_F(EndGameStripTest, TheFinishLineOffersTheSkillOnScheduleAndFiresOnce) {
    // With start 5 and frequency 3, level 7 is two past the start and gets no offer, while level 8
    // is exactly three past it and does.
    for (int level : {7, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        data().CurrentLevel = level;
        BuildFinale();
        // The schedule is set on the controller that BuildFinale has just put into the scene, and
        // before the first Step runs Start.
        RemoteController::Instance()->EndGameSkillStartLevel = 5;
        RemoteController::Instance()->EndGameSkillLevelFrequency = 3;
        Step();
        EventRecorder<> offers(EventManager::OnOpenSkillUi);
        EventRecorder<> walls(EventManager::OnFinishWall);
        StartRunning(5);
        ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
        // Back through the line: it does not fire again.
        runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, FinishZ - 2.0f));
        StepSeconds(0.5f);
        EXPECT_EQ(walls.count(), 1u);
        EXPECT_EQ(offers.count(), level == 8 ? 1u : 0u);
        EXPECT_EQ(wall()->gameObject()->layer(), 0);
    }
}

TEST_F(EndGameStripTest, AnEnemyRunnerReachingTheFinishLineIsRemoved) {
    BuildFinale();
    Step();
    GameObject* enemy = GameObject::New("Enemy");
    enemy->SetLayer(12);
    enemy->transform()->SetPosition(Vector3(1.0f, 0.0f, FinishZ - 3.0f));
    auto* body = enemy->AddComponent<CapsuleCollider>();
    body->SetIsTrigger(true);
    body->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    auto* mover = enemy->AddComponent<Rigidbody>();
    // Kinematic, so the enemy stays where the test puts it instead of being moved by physics.
    mover->SetIsKinematic(true);
    // The Ref turns false once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> ref = enemy;
    Step(2);
    // The enemy must still be alive short of the line, or its removal below would prove nothing
    // about the line.
    ASSERT_TRUE(ref);
    enemy->transform()->SetPosition(Vector3(1.0f, 0.0f, FinishZ));
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(PlayerController::PlayerState, States::Idle) << "an enemy does not start the finale";
}

TEST_F(EndGameStripTest, EachJumpGoesSevenFurtherAndTheGrowthOutlivesARestart) {
    SkillSettings jump;
    jump.SkillType = SkillSettings::SkillTypes::EndGameJump;
    // Looks the pad up through wall() on each call, so it also reads the new pad after the
    // rebuild.
    auto padOffset = [&] { return wall()->_jumpObj.Get()->GetComponent<JumpController>()->_jumpOffset; };
    BuildFinale();
    Step();
    const int lines = RemoteController::Instance()->JumpOverLineCount;
    EXPECT_FALSE(wall()->_jumpObj.Get()->activeSelf());
    EventManager::OnUseSkill.Invoke(jump);
    EXPECT_TRUE(wall()->_jumpObj.Get()->activeSelf());
    // A use takes the stored amount first and grows it afterwards. The first jump therefore adds 0
    // to the line count, the second adds 1, and the amount is 2 when the scene is rebuilt.
    EXPECT_FLOAT_EQ(padOffset().z, static_cast<float>(lines) * 7.0f);
    StepSeconds(0.6f);
    EXPECT_NEAR(wall()->_jumpObj.Get()->transform()->localPosition().y, -1.3f, 1e-4f) << "dropped into place";
    EventManager::OnUseSkill.Invoke(jump);
    EXPECT_FLOAT_EQ(padOffset().z, static_cast<float>(lines + 1) * 7.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("JumpOverIncrementAmount", -1), 2);

    // A restart: a new scene reads the grown amount back from the store.
    PlayerPrefs::Save();
    BuildFinale();
    Step();
    EXPECT_EQ(RemoteController::Instance()->JumpOverIncrementAmount, 2);
    EventManager::OnUseSkill.Invoke(jump);
    EXPECT_FLOAT_EQ(padOffset().z, static_cast<float>(lines + 2) * 7.0f);
}

TEST_F(EndGameStripTest, ThePadDropsInFrontOfTheRunnerOnTheStripAndLaunchesIt) {
    BuildFinale();
    Step();
    StartRunning(30);
    ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
    SkillSettings jump;
    jump.SkillType = SkillSettings::SkillTypes::EndGameJump;
    const float usedAt = RunnerZ();
    EventManager::OnUseSkill.Invoke(jump);
    Transform* pad = wall()->_jumpObj.Get()->transform();
    // The runner has only just crossed at about z 12, so the pad lands near 15.5, ahead of the
    // first obstacle at 12 + 10 = 22.
    EXPECT_NEAR(pad->position().z, usedAt + 3.5f, 0.5f) << "ahead of the runner";
    auto* movement = runner()->GetComponent<PlayerMovementController>();
    ASSERT_TRUE(RunUntil([&] { return movement->IsJumping; }, 3.0f)) << "the runner runs onto the pad";
    EXPECT_NEAR(pad->localPosition().y, -1.3f, 1e-3f);
}

TEST_F(EndGameStripTest, OtherSkillsLeaveThePadAlone) {
    BuildFinale();
    Step();
    SkillSettings damage;
    damage.SkillType = SkillSettings::SkillTypes::EndGameDamage;
    EventManager::OnUseSkill.Invoke(damage);
    EXPECT_FALSE(wall()->_jumpObj.Get()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("JumpOverIncrementAmount", 0), 0);
}

TEST_F(EndGameStripTest, TheRecordSignMovesOnlyForwards) {
    data().HighScoreSignPositionZ = 40.0f;
    BuildFinale();
    Step();
    Transform* sign = wall()->_highScoreSign.Get();
    EXPECT_FLOAT_EQ(sign->localPosition().z, 40.0f) << "the strip starts with the stored sign";

    // A win behind the sign leaves it.
    StartRunning(3);
    ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
    // The sign stands at world z 12 + 40 = 52, far ahead of a runner that has just crossed the
    // line at 12.
    ASSERT_LT(RunnerZ(), sign->position().z);
    EventManager::OnGameWin.Invoke();
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(sign->localPosition().z, 40.0f);
    EXPECT_FLOAT_EQ(data().HighScoreSignPositionZ, 40.0f);

    // A win beyond it: the sign goes to 4 past the runner and the next strip starts 2 before that.
    data().HighScoreSignPositionZ = 5.0f;
    BuildFinale();
    Step();
    // The rebuild replaced the scene, so the pointer to the earlier sign must not be used any
    // more.
    sign = wall()->_highScoreSign.Get();
    StartRunning(3);
    // The sign is now at world z 12 + 5 = 17, so the win comes just past 20, before the first
    // obstacle at 22 can end the run.
    ASSERT_TRUE(RunUntil([&] { return RunnerZ() > sign->position().z + 3.0f; }, 5.0f));
    const float winZ = RunnerZ();
    EventManager::OnGameWin.Invoke();
    StepSeconds(1.2f);
    EXPECT_NEAR(sign->position().z, winZ + 4.0f, 1e-3f);
    // The stored value is local to the wall. A win at z 20 puts the sign at world 24, which is
    // local 12, and stores 10.
    EXPECT_NEAR(data().HighScoreSignPositionZ, winZ + 4.0f - FinishZ - 2.0f, 1e-3f);
}

} // namespace
