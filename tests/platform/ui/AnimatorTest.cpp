/*
 * Runs an Animator through frames and direct calls, and checks which states it enters, which
 * callbacks run and when parameters are used up. The fixture builds one screen whose enter and
 * exit callbacks append to a shared log, so a test can compare whole sequences; some clear the log
 * after the first Step to drop the entry into the default state. Step evaluates animators as part
 * of a frame, while Evaluate and Play act at once. A parameter becomes known here through the
 * transition that names it, so transitions are added before values are set.
 */
#include "platform/ui/Animator.h"

#include "UiTestScene.h"
#include "platform/Debug.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uitest;

namespace {
using Condition = Animator::Condition;
using Log = std::vector<std::string>;

// Sets a trigger from its Update, as game code does.
class TriggerInUpdate : public Behaviour {
public:
    Ref<Animator> animator;
    bool fire = false;

protected:
    void Update() override {
        if (fire && animator) animator->SetTrigger("OpenGift");
        // Cleared even when no animator is assigned, so one fire = true leads to at most one
        // SetTrigger.
        fire = false;
    }
};

// An end-of-level screen: hidden at first; "OpenGift" shows the gift panel, "OpenRestartUI" the restart
// panel from wherever the screen is.
class UiAnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* screen = GameObject::New("EndScreen");
        animator = screen->AddComponent<Animator>();
        // Hidden must stay first in this list: no default is set, so the first state added is the
        // one entered. The lambdas copy the state pointer, which stays valid because it points to
        // a string literal.
        for (const char* state : {"Hidden", "Gift", "Restart", "FreeGiftFillButton"})
            animator->AddState(
                state, [this, state] { log.push_back(std::string("enter ") + state); },
                [this, state] { log.push_back(std::string("exit ") + state); });
        // Hidden is the only state that leaves on OpenGift. FreeGiftFillButton has no transition
        // leading to it, so a test has to reach it with Play.
        animator->AddTransition("Hidden", "Gift", {Condition::Trigger("OpenGift")});
        animator->AddTransition(Animator::AnyState, "Restart", {Condition::Trigger("OpenRestartUI")});
    }

    Animator* animator = nullptr;
    // Holds the calls of the four fixture states in the order they ran; states added inside a test
    // write here only if their own callbacks do.
    Log log;
};
} // namespace

TEST_F(UiAnimatorTest, TheFirstFrameEntersTheDefaultState) {
    // Adding states does not enter one. Until the first evaluation the name is empty and no enter
    // callback has run.
    EXPECT_EQ(animator->currentStateName(), "");
    Step();
    EXPECT_EQ(animator->currentStateName(), "Hidden");
    EXPECT_EQ(log, (Log{"enter Hidden"}));
}

TEST_F(UiAnimatorTest, TriggersDriveRegisteredStatesAndAreConsumed) {
    Step();
    log.clear();
    animator->SetTrigger("OpenGift");
    EXPECT_TRUE(animator->IsInState("Hidden")); // evaluated with the frame
    Step();
    EXPECT_TRUE(animator->IsInState("Gift"));
    EXPECT_FALSE(animator->IsTriggerSet("OpenGift"));
    // A parameter can be addressed by the hash of its name as well as by the name itself.
    animator->SetTrigger(Animator::StringToHash("OpenRestartUI"));
    Step();
    EXPECT_TRUE(animator->IsInState("Restart"));
    // Each move runs the old state's exit callback before the new state's enter callback.
    EXPECT_EQ(log, (Log{"exit Hidden", "enter Gift", "exit Gift", "enter Restart"}));
}

TEST_F(UiAnimatorTest, ATriggerNoTransitionTakesWaitsUntilReset) {
    Step();
    animator->SetTrigger("OpenRestartUI");
    Step();
    animator->SetTrigger("OpenGift"); // no transition leaves Restart on it
    // Three frames rather than one, to show that an unused trigger does not expire with the frame
    // it was set in.
    Step(3);
    EXPECT_TRUE(animator->IsInState("Restart"));
    EXPECT_TRUE(animator->IsTriggerSet("OpenGift"));
    animator->ResetTrigger("OpenGift");
    EXPECT_FALSE(animator->IsTriggerSet("OpenGift"));
}

TEST_F(UiAnimatorTest, ATriggerSetInUpdateActsInTheSameFrame) {
    auto* game = GameObject::New("Game")->AddComponent<TriggerInUpdate>();
    game->animator = animator;
    // This frame takes the animator into Hidden. Without it the next Step would not start from a
    // settled state.
    Step();
    game->fire = true;
    // A single frame both runs Update and reaches Gift, so the animator has to be evaluated after
    // this Update, although it was created before the behaviour that sets the trigger.
    Step();
    EXPECT_TRUE(animator->IsInState("Gift"));
}

TEST_F(UiAnimatorTest, BoolsSelectStatesAndAnyStateDoesNotReenter) {
    animator->AddState("First", [this] { log.push_back("enter First"); });
    animator->AddState("Other", [this] { log.push_back("enter Other"); });
    // The condition stays true while First is active. If an AnyState transition could lead to the
    // current state, each of the five frames below would log another "enter First".
    animator->AddTransition(Animator::AnyState, "First", {Condition::IsTrue("isFirstPlace")});
    animator->AddTransition("First", "Other", {Condition::IsFalse("isFirstPlace")});
    Step();
    EXPECT_FALSE(animator->GetBool("isFirstPlace"));
    animator->SetBool("isFirstPlace", true);
    Step(5);
    EXPECT_TRUE(animator->GetBool("isFirstPlace"));
    EXPECT_TRUE(animator->IsInState("First"));
    animator->SetBool("isFirstPlace", false);
    Step();
    EXPECT_TRUE(animator->IsInState("Other"));
    // First and Other were added without exit callbacks, so leaving First adds no line between the
    // last two entries.
    EXPECT_EQ(log, (Log{"enter Hidden", "exit Hidden", "enter First", "enter Other"}));
}

TEST_F(UiAnimatorTest, NumberConditions) {
    struct Case {
        Condition condition;
        int intValue;
        float floatValue;
        bool moves;
    };
    // The comparisons are strict, which the boundary rows pin down: 2 is not greater than 2, and
    // 0.5 is not greater than 0.5.
    const Case cases[] = {
        {Condition::IntEquals("stage", 2), 2, 0, true},
        {Condition::IntEquals("stage", 2), 3, 0, false},
        {Condition::IntNotEqual("stage", 2), 3, 0, true},
        {Condition::IntGreater("stage", 2), 2, 0, false},
        {Condition::IntLess("stage", 2), 1, 0, true},
        {Condition::Greater("speed", 0.5f), 0, 0.6f, true},
        {Condition::Greater("speed", 0.5f), 0, 0.5f, false},
        {Condition::Less("speed", 0.5f), 0, 0.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.parameter + " " + std::to_string(static_cast<int>(c.condition.mode)));
        // A new animator for each case, so no state or value carries over from the row before.
        auto* a = GameObject::New("A")->AddComponent<Animator>();
        a->AddState("Start");
        a->AddState("End");
        a->AddTransition("Start", "End", {c.condition});
        // The setter must match the type that the condition gave the parameter; only one of the
        // two value columns is used per row.
        if (c.condition.type == Animator::ParameterType::Int)
            a->SetInteger(c.condition.parameter, c.intValue);
        else
            a->SetFloat(c.condition.parameter, c.floatValue);
        // One evaluation is enough to enter the default state Start and also take the transition
        // to End.
        a->Evaluate();
        EXPECT_EQ(a->IsInState("End"), c.moves);
    }
}

TEST_F(UiAnimatorTest, PlayEntersAStateAtOnce) {
    Step();
    log.clear();
    animator->Play("FreeGiftFillButton");
    EXPECT_EQ(animator->currentStateName(), "FreeGiftFillButton");
    animator->Play("FreeGiftFillButton"); // playing it again restarts it
    EXPECT_EQ(log, (Log{"exit Hidden", "enter FreeGiftFillButton", "exit FreeGiftFillButton",
                        "enter FreeGiftFillButton"}));
    // Capturing starts only here, so the warning found must come from the Play call below.
    Debug::Capture capture;
    animator->Play("NoSuchState");
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "NoSuchState"));
    EXPECT_EQ(animator->currentStateName(), "FreeGiftFillButton");
}

TEST_F(UiAnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    Debug::Capture capture;
    animator->SetTrigger("OpenGfit");
    // OpenGift is known as a trigger, so setting it as a bool is refused and must not arm it. The
    // misspelt trigger and the missing integer give the other two warnings.
    animator->SetBool("OpenGift", true);
    EXPECT_EQ(animator->GetInteger("missing"), 0);
    EXPECT_EQ(capture.Count(Debug::Level::Warning), 3u);
    EXPECT_FALSE(animator->IsTriggerSet("OpenGift"));
    Step();
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

TEST_F(UiAnimatorTest, EndlessLoopsStopAfterAFewTransitionsAFrame) {
    auto* a = GameObject::New("Loop")->AddComponent<Animator>();
    int entries = 0;
    a->AddState("Ping", [&] { entries++; });
    a->AddState("Pong", [&] { entries++; });
    a->AddTransition("Ping", "Pong", {});
    a->AddTransition("Pong", "Ping", {});
    a->Evaluate();
    // One entry into the default state Ping, then eight transitions, after which the evaluation
    // stops even though an unconditional transition is still open.
    EXPECT_EQ(entries, 1 + 8);
}

TEST_F(UiAnimatorTest, ADisabledAnimatorWaitsAndKeepsItsParameters) {
    Step();
    animator->SetEnabled(false);
    // The value is stored while the component is off. Only evaluation pauses, so the trigger is
    // used in the first frame after enabling.
    animator->SetTrigger("OpenGift");
    Step(2);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    animator->SetEnabled(true);
    Step();
    EXPECT_TRUE(animator->IsInState("Gift"));
}

TEST_F(UiAnimatorTest, AStatePlayedFromAnExitCallbackWins) {
    auto* a = GameObject::New("Screen")->AddComponent<Animator>();
    Log order;
    // Play("Shop") runs this exit callback, which enters Closing by itself. The outer call must
    // then give up, or Shop would be entered on top of the newer choice.
    a->AddState("Open", {}, [&] { a->Play("Closing"); });
    a->AddState("Closing", [&] { order.push_back("enter Closing"); });
    a->AddState("Shop", [&] { order.push_back("enter Shop"); });
    a->Play("Open");
    a->Play("Shop");
    EXPECT_TRUE(a->IsInState("Closing"));
    EXPECT_EQ(order, (Log{"enter Closing"}));
}

TEST_F(UiAnimatorTest, DefaultStateCanBeChosen) {
    auto* a = GameObject::New("Board")->AddComponent<Animator>();
    a->AddState("Idle");
    a->AddState("ScrollLeaderBoard");
    // Overrides the rule that the first state added is the default; otherwise the Step would enter
    // Idle.
    a->SetDefaultState("ScrollLeaderBoard");
    Step();
    EXPECT_TRUE(a->IsInState("ScrollLeaderBoard"));
}
