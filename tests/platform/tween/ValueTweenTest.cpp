// Tweens through getters and setters: plain values, colours, alpha and fill amounts.
#include "TweenFixture.h"
#include "platform/Debug.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

TEST_F(TweenTest, ToAnimatesFloatsIntsVectorsAndColoursFromTheGettersValue) {
    GameObject* owner = GameObject::New("Owner");
    float f = 2.0f;
    int rank = 10;
    Vector3 offset(0, 1, 0);
    Color tint(0, 0, 0, 1);
    Tweens::To(
        owner, [&] { return f; }, [&](float v) { f = v; }, 6.0f, 1.0f);
    Tweens::To(
        owner, [&] { return rank; }, [&](int v) { rank = v; }, 20, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        owner, [&] { return offset; }, [&](Vector3 v) { offset = v; }, Vector3(4, 1, -4), 1.0f);
    Tweens::To(
        owner, [&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0.5f, 0, 0), 1.0f);
    Engine::Step(Frame);
    EXPECT_EQ(rank, 12); // 12.5: halves round to even, as Mathf::RoundToInt does
    Engine::Step(Frame);
    EXPECT_FLOAT_EQ(f, 2.0f + 4.0f * 0.75f);
    EXPECT_EQ(rank, 15);
    ExpectNear(offset, {3, 1, -3});
    EXPECT_FLOAT_EQ(tint.r, 0.75f);
    EXPECT_FLOAT_EQ(tint.g, 0.375f);
    EXPECT_FLOAT_EQ(tint.a, 0.25f);
    Frames(2);
    EXPECT_EQ(f, 6.0f);
    EXPECT_EQ(rank, 20);
    EXPECT_EQ(offset, Vector3(4, 1, -4));
    EXPECT_EQ(tint, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, IntTweenCountsThroughEveryValueItPassesAndHandlesLargeNumbers) {
    GameObject* owner = GameObject::New("Owner");
    int money = 2'000'000'000;
    Tweens::To(
        owner, [&] { return money; }, [&](int v) { money = v; }, -2'000'000'000, 1.0f)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(money, 0);
    Frames(2);
    EXPECT_EQ(money, -2'000'000'000);
}

TEST_F(TweenTest, ColourAndFadeWorkOnAnyObjectWithAColour) {
    Tinted material;
    material.SetColor({1, 1, 1, 1});
    Tween colour = Tweens::Color(&material, Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(material.color(), Color(1, 0.5f, 0.5f, 1));
    Frames(2);
    EXPECT_EQ(material.color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(colour.IsActive());

    // Fade touches alpha only: a colour written by other code during the fade stays.
    Tweens::Fade(&material, 0.0f, 1.0f).SetEase(Ease::Linear);
    Engine::Step(Frame);
    material.SetColor({0, 0, 1, material.color().a});
    Engine::Step(Frame);
    EXPECT_EQ(material.color(), Color(0, 0, 1, 0.5f));
    Frames(2);
    EXPECT_EQ(material.color(), Color(0, 0, 1, 0));
}

TEST_F(TweenTest, FillAmountFillsTowardsItsEnd) {
    Meter meter;
    meter.SetFillAmount(0.2f);
    Tween fill = Tweens::FillAmount(&meter, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(meter.fillAmount(), 0.6f);
    Frames(2);
    EXPECT_EQ(meter.fillAmount(), 1.0f);
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenTest, ATargetThatIsNotAnObjectInTheSceneStillCountsAsTheTarget) {
    // Materials and images are Objects outside the scene tree: Kill and IsTweening work on them too.
    Tinted material;
    Meter meter;
    Tweens::Fade(&material, 0.0f, 1.0f);
    Tweens::FillAmount(&meter, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&material));
    Tweens::Kill(&material);
    EXPECT_FALSE(Tweens::IsTweening(&material));
    EXPECT_TRUE(Tweens::IsTweening(&meter));
    Frames(4);
    EXPECT_EQ(material.color().a, 1.0f);
    EXPECT_EQ(meter.fillAmount(), 1.0f);
}

TEST_F(TweenTest, NullTargetCreatesNothingAndWarns) {
    Debug::Capture capture;
    Tween t = Tweens::Move(nullptr, {1, 2, 3}, 1.0f).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "no target"));
    Frames(8);
}

TEST_F(TweenTest, FloatSetterStateCarriesThroughEveryStepToTheLastOne) {
    GameObject* owner = GameObject::New("Owner");
    float value = 0.0f;
    int calls = 0;
    // A mutable setter counts its own calls; every write, the last one included, sees one running count.
    Tweens::To(
        owner, [&] { return value; },
        [&value, &calls, n = 0](float v) mutable {
            value = v;
            calls = ++n;
        },
        1.0f, 1.0f);
    // A setter too big for the inline buffer (it lives on the heap) and one that is not trivially copyable.
    float heavyValue = 0.0f;
    Tweens::To(
        owner, [&] { return heavyValue; },
        [&heavyValue, pad = std::array<float, 16>{}](float v) { heavyValue = v + pad[3]; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear);
    auto token = std::make_shared<float>(10.0f);
    float sharedValue = 0.0f;
    Tweens::To(
        owner, [&] { return sharedValue; }, [&sharedValue, token](float v) { sharedValue = v + *token; },
        1.0f, 1.0f);
    Engine::Step(Frame);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(value, 0.25f * 1.75f); // OutQuad at a quarter
    EXPECT_FLOAT_EQ(heavyValue, 0.5f);
    EXPECT_FLOAT_EQ(sharedValue, 10.0f + 0.25f * 1.75f);
    Frames(3);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(heavyValue, 2.0f);
    EXPECT_FALSE(TweenSystem::Instance().IsTweening(owner->id()));
    EXPECT_EQ(token.use_count(), 1); // the finished tween let its setter go
}

TEST_F(TweenTest, FloatTweensWriteExactlyWhatTheGeneralStepWritesInEveryCycle) {
    // Float tweens of the default ease take a step of their own; a Vector3 tween of the same start, end,
    // duration and loops goes through the general one. Their x must agree bit for bit, frame after frame,
    // forwards and backwards, across many tweens in a row, each ending its cycles in other frames.
    struct Case {
        float from, to, duration;
        int loops;
        Tween::LoopType type;
        float frame;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 1, Tween::LoopType::Restart, 0.25f},
        {-3.5f, 7.25f, 0.7f, 4, Tween::LoopType::Yoyo, 1.0f / 60.0f},
        {1e6f, -2e-3f, 2.3f, -1, Tween::LoopType::Yoyo, 0.1f},
        {5.0f, 5.5f, 0.05f, 6, Tween::LoopType::Incremental, 1.0f / 30.0f},
        {0.1f, 0.3f, 1e-4f, 3, Tween::LoopType::Restart, 1.0f / 60.0f}, // cycles shorter than a frame
    };
    constexpr int PerCase = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        GameObject* owner = GameObject::New("Owner");
        std::vector<float> floats;
        std::vector<Vector3> vectors;
        for (int i = 0; i < PerCase; ++i) { // every tween its own start and end
            floats.push_back(c.from + 0.25f * float(i));
            vectors.emplace_back(floats.back(), 0, 0);
        }
        auto end = [&](int i) { return c.to - 0.5f * float(i); };
        auto delay = [&](int i) { return c.duration * float(i) / PerCase; }; // each a little behind
        // All the float tweens first, so that they run side by side in the pass.
        for (int i = 0; i < PerCase; ++i)
            Tweens::To(
                owner, [&, i] { return floats[i]; }, [&, i](float v) { floats[i] = v; }, end(i), c.duration)
                .SetLoops(c.loops, c.type)
                .SetDelay(delay(i));
        for (int i = 0; i < PerCase; ++i)
            Tweens::To(
                owner, [&, i] { return vectors[i]; }, [&, i](Vector3 v) { vectors[i] = v; },
                Vector3(end(i), 0, 0), c.duration)
                .SetLoops(c.loops, c.type)
                .SetDelay(delay(i));
        int frames = static_cast<int>(std::ceil(c.duration * 2.5f * std::max(1, c.loops) / c.frame)) + 2;
        for (int f = 0; f < std::min(frames, 400); ++f) {
            Engine::Step(c.frame);
            for (int i = 0; i < PerCase; ++i)
                ASSERT_EQ(floats[i], vectors[i].x) << "tween " << i << ", frame " << f;
        }
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
}
