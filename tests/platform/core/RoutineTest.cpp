/*
 * Drives coroutine routines through whole engine frames and checks when they resume, what cancels
 * them and that none is left behind. Starting a routine runs its body at once up to the first
 * wait; each Step then runs one frame of 1/60 s, in which Update comes before the resumes. Owner
 * notes what happens with the frame number, so a test can compare order and timing with one list.
 * Between frames the frame count already names the next frame, so a note made just before a Step
 * carries the same number as those made during it.
 */
#include "platform/Routine.h"

#include "platform/Debug.h"
#include "platform/Time.h"
#include "platform/core/Probe.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
class RoutineTest : public CoreTest {
protected:
    // The base reset has to come first, since a reset drops every loaded scene and would take this
    // one along.
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::CreateScene("Test");
    }
};

// A behaviour that owns routines and logs into the shared log, with the frame number.
class Owner : public Behaviour {
public:
    // Belongs to this owner alone and is separate from probe::Log(). It goes away with the
    // behaviour, so tests that destroy the owner watch a local variable instead.
    std::vector<std::string> log;
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Routine Delay(float seconds) {
        Note("begin");
        co_await WaitForSeconds{seconds};
        Note("end");
    }
    // Waits count times, so Frames(2) notes "frame" at the start and on the first resume, then
    // "done" on the second. A count of 0 ends without waiting.
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Note("frame");
            co_await NextFrame{};
        }
        Note("done");
    }
    // Two waits make it end on the second resume after its start, which lets the nested test tell
    // the child's frames from the parent's.
    Routine Child() {
        Note("child begin");
        co_await NextFrame{};
        co_await NextFrame{};
        Note("child end");
    }
    Routine Parent() {
        Note("parent begin");
        co_await Child();
        Note("parent after child");
        co_await Child();
        Note("parent end");
    }
    // The co_return is what makes this a coroutine; with no co_ keyword in the body it would be a
    // plain function that returns nothing.
    Routine Instant() {
        Note("instant");
        co_return;
    }
    Routine WaitsForInstant() {
        co_await Instant();
        Note("went on at once");
    }

protected:
    // Marks Update in the same log, so the order of Update and resumes within a frame can be seen.
    void Update() override { Note("update"); }
};

Owner* MakeOwner() {
    return GameObject::New("owner")->AddComponent<Owner>();
}

// Matches the whole entry, frame number included.
bool Has(const Owner* o, const std::string& entry) {
    return std::find(o->log.begin(), o->log.end(), entry) != o->log.end();
}
} // namespace

// ---- waits ----

TEST_F(RoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
    Owner* o = MakeOwner();
    uint64_t handle = o->StartRoutine(o->Frames(2));
    EXPECT_EQ(o->log, std::vector<std::string>{"frame@0"});
    EXPECT_TRUE(RoutineScheduler::IsRunning(handle));
    // Zero stands for no running routine; Frames above still waits and so has a real handle.
    EXPECT_EQ(o->StartRoutine(o->Instant()), 0u) << "a routine that ends at once gives no handle";
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateOfTheNextFrame) {
    Owner* o = MakeOwner();
    // Uses up frame 0, so the routine starts between two frames rather than before the first.
    Step(); // frame 0
    o->log.clear();
    o->StartRoutine(o->Frames(2)); // between frames
    Step();                        // frame 1
    Step();                        // frame 2
    // The first "frame@1" is noted by StartRoutine itself, the second by the resume after Update
    // of that same frame. The second wait ends one frame later.
    EXPECT_EQ(o->log, (std::vector<std::string>{"frame@1", "update@1", "frame@1", "update@2", "done@2"}));
}

TEST_F(RoutineTest, RoutineStartedInAwakeBeforeTheFirstFrameResumesInTheFirstFrame) {
    // Objects built by a test or a tool wake outside any frame; their first wait still ends one frame later.
    Owner* o = MakeOwner();
    o->StartRoutine(o->Frames(1));
    Step();
    EXPECT_EQ(o->log, (std::vector<std::string>{"frame@0", "update@0", "done@0"}));
}

TEST_F(RoutineTest, WaitForZeroSecondsResumesNextFrameNotThisOne) {
    Owner* o = MakeOwner();
    Step();
    o->log.clear();
    o->StartRoutine(o->Delay(0.0f));
    // The zero wait has suspended: "end" is missing until a frame has run, and then it follows
    // that frame's Update.
    EXPECT_EQ(o->log, std::vector<std::string>{"begin@1"});
    Step();
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin@1", "update@1", "end@1"}));
}

TEST_F(RoutineTest, TimedWaitStandsStillWhileTheTimeScaleIsZero) {
    Owner* o = MakeOwner();
    o->StartRoutine(o->Delay(2.0f));
    Step(60); // 1 s
    Time::SetTimeScale(0.0f);
    Step(600); // 10 s of paused real time
    EXPECT_FALSE(Has(o, "end@660")) << "nothing may pass while paused";
    Time::SetTimeScale(1.0f);
    // 60 + 57 frames count and the 600 paused ones do not: 117 / 60 = 1.95 s, short of the 2 s
    // wait. Three frames on either side of the limit keep rounding in the summed steps from
    // deciding the result.
    Step(57); // 1.95 s of game time in all
    // rfind from position 0 can match only at the start, so this counts "end" entries whatever
    // their frame number.
    EXPECT_EQ(std::count_if(o->log.begin(), o->log.end(),
                            [](const std::string& s) { return s.rfind("end", 0) == 0; }),
              0);
    Step(6); // 2.05 s
    EXPECT_EQ(std::count_if(o->log.begin(), o->log.end(),
                            [](const std::string& s) { return s.rfind("end", 0) == 0; }),
              1);
}

TEST_F(RoutineTest, TimedWaitFollowsTheTimeScale) {
    Owner* o = MakeOwner();
    // Each frame now adds 2/60 s of game time: 29 frames make 0.97 s and 31 make 1.03 s, on either
    // side of the 1 s wait.
    Time::SetTimeScale(2.0f);
    o->StartRoutine(o->Delay(1.0f));
    Step(29);
    EXPECT_FALSE(o->log.back().rfind("end", 0) == 0);
    Step(2);
    EXPECT_TRUE(std::any_of(o->log.begin(), o->log.end(),
                            [](const std::string& s) { return s.rfind("end", 0) == 0; }));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTheTimeScale) {
    Owner* o = MakeOwner();
    Time::SetTimeScale(0.0f);
    bool done = false;
    // Parameters are copied into the coroutine's own frame, while captures stay in the lambda
    // object. Passing the flag as a pointer keeps the routine independent of how long the lambda
    // lives.
    auto wait = [](bool* flag) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        *flag = true;
    };
    o->StartRoutine(wait(&done));
    // 29 frames are 0.48 s and 31 are 0.52 s. The wait has to count the unscaled frame time handed
    // to Step, since the test itself runs far faster than half a second.
    Step(29);
    EXPECT_FALSE(done);
    Step(2);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NestedRoutineMakesItsParentWaitUntilItEnds) {
    Owner* o = MakeOwner();
    o->StartRoutine(o->Parent());
    Step(5);
    std::vector<std::string> routineOnly;
    for (const std::string& s : o->log)
        if (s.rfind("update", 0) != 0) routineOnly.push_back(s);
    // The child starts inside the parent's frame, waits through frames 0 and 1, and the parent
    // goes on in the very frame the child ends. The second child starts in frame 1 and so ends in
    // frame 3.
    EXPECT_EQ(routineOnly, (std::vector<std::string>{"parent begin@0", "child begin@0", "child end@1",
                                                     "parent after child@1", "child begin@1", "child end@3",
                                                     "parent end@3"}));
    o->log.clear();
    o->StartRoutine(o->WaitsForInstant());
    // A child that ends without waiting costs its parent no frame: both notes appear before any
    // Step.
    EXPECT_EQ(o->log, (std::vector<std::string>{"instant@5", "went on at once@5"}));
}

// ---- owners ----

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerCancelsItsRoutines) {
    struct Case {
        const char* what;
        std::function<void(Owner*)> act;
        bool cancelled;
        // One resume happens before act. Deactivation allows no more (1), a destroy allows the
        // frame it lands in (2), and disabling allows all three (1 + 3 = 4).
        int resumes; // in all, after three more frames
    };
    // A destroy lands at the end of the frame, so the routine still runs in that frame.
    const std::vector<Case> cases = {
        {"owner deactivated", [](Owner* o) { o->gameObject()->SetActive(false); }, true, 1},
        {"parent deactivated", [](Owner* o) { o->transform()->parent()->gameObject()->SetActive(false); },
         true, 1},
        {"owner destroyed", [](Owner* o) { Destroy(o->gameObject()); }, true, 2},
        {"behaviour destroyed", [](Owner* o) { Destroy(o); }, true, 2},
        {"behaviour only disabled", [](Owner* o) { o->SetEnabled(false); }, false, 4},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::New("parent");
        auto* o = GameObject::New("owner", parent->transform())->AddComponent<Owner>();
        int resumed = 0;
        auto counting = [](int* n) -> Routine {
            // Never ends by itself, so only a cancellation can make its handle stop running.
            for (;;) {
                co_await NextFrame{};
                ++*n;
            }
        };
        uint64_t handle = o->StartRoutine(counting(&resumed));
        Step();
        ASSERT_EQ(resumed, 1) << c.what;
        // Turns false once the owner is destroyed, so the code after the steps asks it instead of
        // touching the raw pointer.
        Ref<Owner> ref = o;
        c.act(o);
        Step(3);
        EXPECT_EQ(RoutineScheduler::IsRunning(handle), !c.cancelled) << c.what;
        EXPECT_EQ(resumed, c.resumes) << c.what;
        if (ref) ref->gameObject()->SetActive(true);
        EXPECT_EQ(RoutineScheduler::IsRunning(handle), !c.cancelled)
            << c.what << ": reactivation restarts nothing";
        // Also ends the routine that survived disabling, which is why the count after the loop
        // must be zero.
        Destroy(parent);
        Step();
    }
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutinesAndSaysSo) {
    Owner* o = MakeOwner();
    o->gameObject()->SetActive(false);
    // Has to exist before the refused call, as it is what collects the error.
    Debug::Capture capture;
    EXPECT_EQ(o->StartRoutine(o->Frames(3)), 0u);
    // The body never began; a started Frames would already have noted "frame".
    EXPECT_TRUE(o->log.empty());
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "'owner'")) << "the refusal names the object";
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilConditionMayEndItsOwnRoutine) {
    // The condition runs inside the scheduler's pass; whatever it does to its own routine (or to the list
    // of routines) must leave the pass standing.
    struct Case {
        const char* what;
        std::function<void(Owner*)> inCondition;
        bool goesOn; // the routine's code after the wait runs
    };
    const std::vector<Case> cases = {
        {"owner deactivated", [](Owner* o) { o->gameObject()->SetActive(false); }, false},
        {"owner's routines stopped", [](Owner* o) { o->StopAllRoutines(); }, false},
        {"owner destroyed (at the end of the frame)", [](Owner* o) { Destroy(o->gameObject()); }, true},
        {"many routines started",
         [](Owner* o) {
             // Adds many entries while the scheduler is in the middle of its pass, so a reference
             // or iterator held across the condition could be left dangling if the list grows.
             for (int i = 0; i < 64; ++i)
                 o->StartRoutine(o->Frames(2));
         },
         true},
    };
    for (const Case& c : cases) {
        Owner* o = MakeOwner();
        Ref<Owner> ref = o;
        bool after = false;
        auto waiter = [](Owner* owner, std::function<void(Owner*)> act, bool* done) -> Routine {
            co_await WaitUntil{[owner, act] {
                // Acts first and then reports true, so the wait is fulfilled even where the
                // routine has just been cancelled. The cancellation must win; a destroy still lets
                // it resume, since that lands only at the end of the frame.
                act(owner);
                return true;
            }};
            *done = true;
        };
        o->StartRoutine(waiter(o, c.inCondition, &after));
        Step(3);
        EXPECT_EQ(after, c.goesOn) << c.what;
        if (ref) Destroy(ref->gameObject());
        Step();
        EXPECT_EQ(RoutineScheduler::Count(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, StopRoutineEndsOneAndStopAllEndsTheRest) {
    Owner* o = MakeOwner();
    uint64_t a = o->StartRoutine(o->Frames(100));
    uint64_t b = o->StartRoutine(o->Frames(100));
    o->StopRoutine(a);
    EXPECT_FALSE(RoutineScheduler::IsRunning(a));
    EXPECT_TRUE(RoutineScheduler::IsRunning(b));
    o->StopAllRoutines();
    EXPECT_FALSE(RoutineScheduler::IsRunning(b));
    size_t before = o->log.size();
    Step();
    // A routine that was still alive would add a "frame" entry of its own.
    EXPECT_EQ(o->log.size(), before + 1) << "only the Update";
}

TEST_F(RoutineTest, RoutineCanStopItselfWhileRunning) {
    Owner* o = MakeOwner();
    int after = 0;
    uint64_t self = 0;
    // Takes the handle by address because it is known only once StartRoutine returns. The first
    // wait guarantees that it has been stored before the routine reads it.
    auto quitter = [](Owner* owner, uint64_t* handle, int* count) -> Routine {
        co_await NextFrame{};
        // The call returns into the running body, which goes on to its next wait and must not come
        // back from there.
        owner->StopRoutine(*handle);
        co_await NextFrame{};
        ++*count;
    };
    self = o->StartRoutine(quitter(o, &self, &after));
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(RoutineScheduler::IsRunning(self));
}

// ---- repeating invokes ----

TEST_F(RoutineTest, InvokeRepeatingCallsOnScaledTimeUntilCancelled) {
    Owner* o = MakeOwner();
    std::vector<uint64_t> frames;
    o->InvokeRepeating([&] { frames.push_back(Time::FrameCount()); }, 0.5f, 0.25f);
    Step(60); // frames 0..59, game time 1 s: calls at 0.5, 0.75, 1.0
    // The third call falls due right at 1.0 s, so rounding may put it just inside or just outside
    // these 60 frames.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_LE(frames.size(), 3u);
    // 0.5 s is 30 frames, and the 30th is number 29. The interval of 0.25 s is 15 frames.
    EXPECT_NEAR(static_cast<double>(frames[0]), 29.0, 1.0);
    EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 15.0, 1.0);

    Time::SetTimeScale(0.0f);
    size_t paused = frames.size();
    Step(120);
    EXPECT_EQ(frames.size(), paused);
    Time::SetTimeScale(1.0f);
    Step(60);
    EXPECT_GE(frames.size(), paused + 3);

    o->CancelInvoke();
    size_t cancelled = frames.size();
    Step(60);
    EXPECT_EQ(frames.size(), cancelled);
}

TEST_F(RoutineTest, InvokeRepeatingStopsWhenTheObjectIsDeactivated) {
    Owner* o = MakeOwner();
    int calls = 0;
    o->InvokeRepeating([&] { ++calls; }, 0.0f, 1.0f / 60);
    Step(5);
    EXPECT_GE(calls, 4);
    // Switched off and on with no frame between, so the deactivation itself must cancel the call;
    // a check made only in the next frame would find the object active again.
    o->gameObject()->SetActive(false);
    int before = calls;
    o->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(calls, before);
}

TEST_F(RoutineTest, ResetDropsEveryRoutine) {
    Owner* o = MakeOwner();
    o->StartRoutine(o->Frames(100));
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
    Engine::Reset();
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}
