// Whether a tween has started, and retargeting a float tween before it starts.
#include "TweenFixture.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <vector>

namespace {
// A float written through a clamping setter, as the stack's weight animations do; every write is kept.
struct Weight {
    float value = 0.0f;
    float low = -1e9f, high = 1e9f;
    std::vector<float> writes;

    Tween To(Object* owner, float end, float duration) {
        return Tweens::To(
            owner, [this] { return value; },
            [this](float v) {
                value = std::clamp(v, low, high);
                writes.push_back(value);
            },
            end, duration);
    }
};
} // namespace

TEST_F(TweenTest, IsStartedTurnsTrueWithTheFirstStepAfterTheDelay) {
    GameObject* owner = GameObject::New("Owner");
    Weight w;
    Tween plain = w.To(owner, 1.0f, 1.0f);
    Tween delayed = w.To(owner, 1.0f, 1.0f).SetDelay(0.3f);
    EXPECT_FALSE(plain.IsStarted());
    EXPECT_FALSE(delayed.IsStarted());
    Engine::Step(Frame);
    EXPECT_TRUE(plain.IsStarted());
    EXPECT_FALSE(delayed.IsStarted()) << "0.25 s of a 0.3 s delay";
    Engine::Step(Frame);
    EXPECT_TRUE(delayed.IsStarted());
    Frames(4);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(plain.IsStarted()) << "a finished tween's handle reads false";
    EXPECT_FALSE(Tween().IsStarted());
}

// A retargeted tween writes, frame by frame, what the tween to the old end and a later tween to the new
// end would have written together: the old one's first step still moves the value before the new one
// reads its start. Clamping setters and several retargets included.
TEST_F(TweenTest, RetargetingBeforeTheStartWritesWhatALaterTweenWould) {
    struct Case {
        const char* name;
        float start;
        std::vector<float> ends; // the first is the tween's own, then each retarget
        float low, high;
        Ease ease;
        float frame;
    };
    const Case cases[] = {
        {"one retarget", 2.0f, {10.0f, 4.0f}, -1e9f, 1e9f, Ease::OutQuad, Frame},
        {"many retargets", 0.0f, {5.0f, 9.0f, -3.0f, 7.0f}, -1e9f, 1e9f, Ease::OutQuad, 1.0f / 60.0f},
        {"clamped", 30.0f, {8.0f, 12.0f, 9.5f}, 9.0f, 25.0f, Ease::Linear, 1.0f / 60.0f},
        {"ends in its first step", 1.0f, {6.0f, 2.0f}, -1e9f, 1e9f, Ease::OutQuad, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SceneManager::CreateScene("Test");
        GameObject* owner = GameObject::New("Owner");
        Weight separate{c.start, c.low, c.high, {}};
        Weight retargeted{c.start, c.low, c.high, {}};
        for (float end : c.ends)
            separate.To(owner, end, 1.0f).SetEase(c.ease);
        Tween t = retargeted.To(owner, c.ends[0], 1.0f).SetEase(c.ease);
        for (size_t i = 1; i < c.ends.size(); ++i)
            t.ChangeEndValue(c.ends[i]);
        std::vector<float> seenSeparate, seenRetargeted;
        for (int frame = 0; frame < 200 && TweenSystem::Instance().IsTweening(owner->id()); ++frame) {
            Engine::Step(c.frame);
            seenSeparate.push_back(separate.value);
            seenRetargeted.push_back(retargeted.value);
        }
        EXPECT_EQ(seenRetargeted, seenSeparate);
        EXPECT_EQ(retargeted.value, c.ends.back());
        EXPECT_NE(seenRetargeted.front(), c.start) << "the case must move the value in its first frame";
    }
}

// Once started (or for a tween that is not a float tween, or a speed-based one) the end stays.
TEST_F(TweenTest, RetargetingIsRefusedOnceStartedAndForOtherTweens) {
    GameObject* owner = GameObject::New("Owner");
    Weight started, speed;
    Tween a = started.To(owner, 4.0f, 1.0f).SetEase(Ease::Linear);
    Tween b = speed.To(owner, 4.0f, 2.0f).SetEase(Ease::Linear).SetSpeedBased();
    b.ChangeEndValue(8.0f);
    Transform* mover = NewTransform();
    Tween move = Tweens::MoveX(mover, 4.0f, 1.0f).SetEase(Ease::Linear);
    move.ChangeEndValue(8.0f);
    Engine::Step(Frame);
    EXPECT_TRUE(a.IsStarted());
    a.ChangeEndValue(100.0f);
    Frames(8);
    EXPECT_EQ(started.value, 4.0f);
    EXPECT_EQ(speed.value, 4.0f);
    EXPECT_EQ(mover->position().x, 4.0f);
}

// A retargeted tween cannot be made speed-based afterwards: its earlier ends step by its duration.
TEST_F(TweenTest, ARetargetedTweenStaysTimeBased) {
    GameObject* owner = GameObject::New("Owner");
    Weight w;
    w.To(owner, 2.0f, 1.0f).SetEase(Ease::Linear).ChangeEndValue(4.0f).SetSpeedBased();
    Frames(3);
    EXPECT_TRUE(TweenSystem::Instance().IsTweening(owner->id()));
    Frames(1);
    EXPECT_EQ(w.value, 4.0f);
    EXPECT_FALSE(TweenSystem::Instance().IsTweening(owner->id())) << "1 s, not 4 units at 1 unit/s";
}

// Newest names the live tween of a target created last.
TEST_F(TweenTest, NewestIsTheLastLiveTweenOfTheTarget) {
    GameObject* owner = GameObject::New("Owner");
    GameObject* other = GameObject::New("Other");
    Weight w;
    EXPECT_EQ(TweenSystem::Instance().Newest(owner->id()), Tween());
    Tween first = w.To(owner, 1.0f, 1.0f);
    Tween second = w.To(owner, 1.0f, 1.0f);
    w.To(other, 1.0f, 1.0f);
    EXPECT_EQ(TweenSystem::Instance().Newest(owner->id()), second);
    second.Kill();
    EXPECT_EQ(TweenSystem::Instance().Newest(owner->id()), first);
    first.Kill();
    EXPECT_EQ(TweenSystem::Instance().Newest(owner->id()), Tween());
}

// Retargets of several tweens interleaved, a retargeted tween killed before it starts and a new one taking
// its place: each tween steps through its own replaced ends only.
TEST_F(TweenTest, InterleavedRetargetsOfSeveralTweensStayApart) {
    GameObject* owner = GameObject::New("Owner");
    auto at = [](float value) {
        Weight w;
        w.value = value;
        return w;
    };
    Weight a = at(0.0f), b = at(100.0f), c = at(50.0f), aSeparate = at(0.0f), bSeparate = at(100.0f),
           cSeparate = at(50.0f);
    for (float end : {1.0f, 2.0f, 3.0f})
        aSeparate.To(owner, end, 1.0f);
    for (float end : {10.0f, 20.0f})
        bSeparate.To(owner, end, 1.0f);
    for (float end : {5.0f, 6.0f, 7.0f, 8.0f})
        cSeparate.To(owner, end, 1.0f);

    Tween ta = a.To(owner, 1.0f, 1.0f);
    Tween tb = b.To(owner, 10.0f, 1.0f);
    Weight dropped = at(-5.0f);
    Tween td = dropped.To(owner, -1.0f, 1.0f);
    ta.ChangeEndValue(2.0f);
    td.ChangeEndValue(-2.0f);
    tb.ChangeEndValue(20.0f);
    td.ChangeEndValue(-3.0f);
    ta.ChangeEndValue(3.0f);
    td.Kill();
    Tween tc = c.To(owner, 5.0f, 1.0f);
    for (float end : {6.0f, 7.0f, 8.0f})
        tc.ChangeEndValue(end);
    for (int frame = 0; frame < 80; ++frame) {
        Engine::Step(1.0f / 60.0f);
        ASSERT_EQ(a.value, aSeparate.value) << "frame " << frame;
        ASSERT_EQ(b.value, bSeparate.value) << "frame " << frame;
        ASSERT_EQ(c.value, cSeparate.value) << "frame " << frame;
    }
    EXPECT_EQ(a.value, 3.0f);
    EXPECT_EQ(b.value, 20.0f);
    EXPECT_EQ(c.value, 8.0f);
    EXPECT_EQ(dropped.value, -5.0f) << "a killed tween writes nothing";
}

// A setter that retargets another pending tween while the first one's replaced ends are stepped.
TEST_F(TweenTest, ASetterMayRetargetAnotherTweenWhileReplacedEndsStep) {
    GameObject* owner = GameObject::New("Owner");
    Weight other;
    Tween pending;
    float value = 0.0f;
    int retargets = 0;
    Tween first = Tweens::To(
        owner, [&] { return value; },
        [&](float v) {
            value = v;
            for (int i = 0; i < 40 && retargets < 200; ++i, ++retargets)
                pending.ChangeEndValue(float(retargets));
        },
        1.0f, 1.0f);
    for (float end : {2.0f, 3.0f, 4.0f})
        first.ChangeEndValue(end);
    pending = other.To(owner, -1.0f, 1.0f).SetDelay(0.5f);
    Frames(90);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(other.value, 199.0f) << "the pending tween ends at its last end";
}
