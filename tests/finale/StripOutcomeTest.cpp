// How a run on the strip ends: once. The stack used up, the last cash pile and a continue offer each end
// the strip run, and whatever the runner touches afterwards (the next obstacles, the 2-unit push, the
// last pile) neither charges, pays nor ends the level again.
#include "finale/FinaleWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

class StripOutcomeTest : public FinaleWorld {
protected:
    struct Outcomes {
        EventRecorder<> wins{EventManager::OnGameWin};
        EventRecorder<> losses{EventManager::OnGameLose};
        EventRecorder<> offers{EventManager::OnContinueOffer};
        size_t total() const { return wins.count() + losses.count() + offers.count(); }
    };

    bool RunToEnd(float seconds = 60.0f) {
        return RunUntil(
            [] {
                auto s = PlayerController::PlayerState;
                return s == States::Finish || s == States::Hold || s == States::Dead;
            },
            seconds);
    }
    // Carries the runner straight into a strip object's trigger.
    void PutRunnerAt(const Component* target) {
        Vector3 p = target->transform()->position();
        runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, p.z));
        Step(2);
    }
};

TEST_F(StripOutcomeTest, AUsedUpStackWinsOnceAndLaterObstaclesChargeNothing) {
    BuildFinale();
    Step();
    Outcomes outcomes;
    StartRunning(12);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_EQ(count(), 0);
    // Slide into the next obstacles: they still tear, but the level is already decided.
    std::vector<EndGameObstacle*> ahead;
    for (EndGameObstacle* o : Obstacles())
        if (!o->isHit()) ahead.push_back(o);
    ASSERT_GE(ahead.size(), 2u);
    Ref<EndGameObstacle> next = ahead[0];
    PutRunnerAt(ahead[0]);
    EXPECT_TRUE(next.Get()->isHit());
    PutRunnerAt(ahead[1]);
    StepSeconds(3.0f);
    EXPECT_EQ(outcomes.wins.count(), 1u);
    EXPECT_EQ(outcomes.total(), 1u);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
}

TEST_F(StripOutcomeTest, AContinueOfferHoldsTheLevelAndNothingWinsMeanwhile) {
    data().CurrentLevel = 5; // a continue offer is due
    BuildFinale();
    Step();
    Outcomes outcomes;
    StartRunning(12);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(PlayerController::PlayerState, States::Hold);
    for (EndGameObstacle* o : Obstacles())
        if (!o->isHit()) {
            PutRunnerAt(o);
            break;
        }
    PutRunnerAt(CashPiles().front());
    StepSeconds(3.0f);
    EXPECT_EQ(outcomes.offers.count(), 1u);
    EXPECT_EQ(outcomes.total(), 1u) << "an offer, and neither a win nor a loss with it";
    EXPECT_FLOAT_EQ(CashPiles().front()->paid(), 0.0f) << "a pile hit while held pays nothing";
}

TEST_F(StripOutcomeTest, TheLastPileWinsOnceAndEveryPilePaysTenTimesTheIncome) {
    data().EndGameDestroyPower = 1000; // every obstacle costs nothing: the runner reaches the end
    data().Income = 3.0f;
    BuildFinale();
    Step();
    Outcomes outcomes;
    StartRunning(10);
    const float moneyBefore = level()->InGameMoney;
    ASSERT_TRUE(RunToEnd(90.0f));
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    std::vector<EndGameCashController*> piles = CashPiles();
    for (EndGameCashController* pile : piles) {
        EXPECT_TRUE(pile->isHit());
        EXPECT_FLOAT_EQ(pile->paid(), 30.0f);
    }
    EXPECT_NEAR(level()->InGameMoney - moneyBefore, 5 * 30.0f, 1e-3f);
    EXPECT_EQ(count(), 10) << "obstacles at 0 cost still count as hits but take nothing";
    StepSeconds(3.0f);
    EXPECT_EQ(outcomes.wins.count(), 1u);
    EXPECT_EQ(outcomes.total(), 1u);
    // The pile flew apart.
    for (const Ref<Rigidbody>& body : piles.back()->rigidbodies())
        EXPECT_FALSE(body.Get()->isKinematic());
}

// The last pile and an obstacle that uses the stack up, met in the same frame: whichever the physics
// delivers first decides, and the other is a bystander.
TEST_F(StripOutcomeTest, AWinAndAUseUpInTheSameFrameEndTheLevelOnce) {
    for (int level : {1, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        data().CurrentLevel = level;
        BuildFinale();
        Step();
        EndGameObstacle* first = Obstacles().front();
        // The pile's trigger is 1.2 deep, the obstacle's 0.6: 0.3 further on, both fronts line up.
        const Vector3 at = first->transform()->position() + Vector3(0.0f, 1.0f, 0.3f);
        auto* pile = Instantiate(FinishWallBuilder::CashPile(), at, QuaternionIdentity(), wall()->transform())
                         ->GetComponent<EndGameCashController>();
        pile->IsLastCash = true;
        Step();
        Outcomes outcomes;
        StartRunning(5);
        ASSERT_TRUE(RunUntil([&] { return first->isHit(); }, 10.0f));
        EXPECT_TRUE(pile->isHit()) << "both in the same frame";
        StepSeconds(3.0f);
        EXPECT_EQ(outcomes.total(), 1u);
        EXPECT_EQ(outcomes.losses.count(), 0u);
    }
}

} // namespace
