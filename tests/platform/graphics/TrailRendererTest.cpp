#include "platform/graphics/TrailRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

namespace {
constexpr float TrailFrame = 1.0f / 60;

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _go = GameObject::New("Runner");
        _trail = _go->AddComponent<TrailRenderer>();
        _trail->SetTime(0.5f);
        _trail->SetMinVertexDistance(0.1f);
    }
    void TearDown() override { Engine::Reset(); }

    // Moves the object forward by step each frame for frames frames.
    void Run(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            _go->transform()->Translate(Vector3(0, 0, step), true);
            Engine::Step(TrailFrame);
        }
    }

    GameObject* _go = nullptr;
    TrailRenderer* _trail = nullptr;
};
} // namespace

TEST_F(TrailRendererTest, AddsAPointPerFrameOnceTheObjectMovedFarEnough) {
    Run(10, 0.2f);
    ASSERT_EQ(_trail->positionCount(), 10);
    EXPECT_NEAR(_trail->points().back().position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(_trail->points().front().position.z, 0.2f, 1e-5f);
    EXPECT_NEAR(_trail->points().back().time, Time::GameTime(), 1e-6f);
    // Short steps: only every third frame crosses the minimum distance.
    _trail->Clear();
    Run(9, 0.04f);
    EXPECT_EQ(_trail->positionCount(), 3);
    // Standing still adds nothing after the first point.
    _trail->Clear();
    Run(5, 0.0f);
    EXPECT_EQ(_trail->positionCount(), 1);
}

TEST_F(TrailRendererTest, PointsOlderThanTimeAgeOut) {
    Run(60, 0.2f); // one second of movement, lifetime 0.5 s
    // Points from the last 0.5 s remain: 30 frames' worth (the oldest, exactly 0.5 s old, has gone).
    EXPECT_NEAR(_trail->positionCount(), 30, 1);
    float now = Time::GameTime();
    for (const auto& p : _trail->points())
        EXPECT_LT(now - p.time, 0.5f + 1e-5f);
    for (size_t i = 1; i < _trail->points().size(); ++i)
        EXPECT_GT(_trail->points()[i].time, _trail->points()[i - 1].time);
}

TEST_F(TrailRendererTest, NotEmittingAddsNothingButLetsPointsAgeOut) {
    Run(10, 0.2f);
    _trail->SetEmitting(false);
    Run(10, 0.2f);
    EXPECT_EQ(_trail->positionCount(), 10);
    EXPECT_NEAR(_trail->points().back().position.z, 2.0f, 1e-5f);
    Run(40, 0.2f); // past every point's lifetime
    EXPECT_EQ(_trail->positionCount(), 0);
    _trail->SetEmitting(true);
    Run(1, 0.2f);
    EXPECT_EQ(_trail->positionCount(), 1);
}

TEST_F(TrailRendererTest, AgeingRunsOnScaledTime) {
    Run(10, 0.2f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i)
        Engine::Step(TrailFrame); // two real seconds of pause
    EXPECT_EQ(_trail->positionCount(), 10);
    Time::SetTimeScale(1.0f);
}

TEST_F(TrailRendererTest, ClearAndSettingsAndBounds) {
    _trail->SetStartWidth(1.0f);
    _trail->SetEndWidth(0.0f);
    _trail->SetStartColor(Color::Red());
    _trail->SetEndColor(Color(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(_trail->WidthAt(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(_trail->ColorAt(1.0f).a, 0.0f);
    _trail->SetTime(-1);
    EXPECT_EQ(_trail->time(), 0.0f);
    _trail->SetTime(0.5f);
    Run(10, 0.2f);
    Bounds b = _trail->bounds();
    EXPECT_NEAR(b.min().z, 0.2f - 0.5f, 1e-5f);
    EXPECT_NEAR(b.max().z, 2.0f + 0.5f, 1e-5f);
    _trail->Clear();
    EXPECT_EQ(_trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, DisabledTrailNeitherAddsNorAges) {
    Run(5, 0.2f);
    _trail->SetEnabled(false);
    Run(60, 0.2f);
    EXPECT_EQ(_trail->positionCount(), 5);
}

TEST_F(TrailRendererTest, ACopyKeepsTheSettingsButNotThePoints) {
    _trail->SetStartColor(Color::Blue());
    Run(10, 0.2f);
    auto* copy = Instantiate(_go, Vector3(50, 0, 0), QuaternionIdentity())->GetComponent<TrailRenderer>();
    EXPECT_EQ(copy->positionCount(), 0);
    EXPECT_EQ(copy->startColor(), Color::Blue());
    EXPECT_EQ(copy->time(), 0.5f);
    Engine::Step(TrailFrame);
    ASSERT_EQ(copy->positionCount(), 1);
    EXPECT_EQ(copy->points()[0].position.x, 50.0f);
}
