/*
 * Checks the data a LineRenderer holds and what it derives from it: the list of points, their
 * world positions and bounds, and the width and colour along the line. Each test works on a fresh
 * line in a new scene, with the engine reset before and after because its state is global.
 */
#include "platform/graphics/LineRenderer.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <gtest/gtest.h>

namespace {
class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _go = GameObject::New("Line");
        _line = _go->AddComponent<LineRenderer>();
    }
    void TearDown() override { Engine::Reset(); }

    GameObject* _go = nullptr;
    LineRenderer* _line = nullptr;
};
} // namespace

TEST_F(LineRendererTest, PositionsCountAndIndexChecks) {
    _line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(_line->positionCount(), 3);
    _line->SetPosition(2, {5, 5, 5});
    EXPECT_EQ(_line->GetPosition(2), Vector3(5, 5, 5));
    // Growing fills the new points with zero and keeps the old ones; shrinking cuts from the end.
    _line->SetPositionCount(5);
    EXPECT_EQ(_line->GetPosition(4), Vec3::zero);
    EXPECT_EQ(_line->GetPosition(1), Vector3(1, 0, 0));
    _line->SetPositionCount(2);
    EXPECT_EQ(_line->positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}));

    Debug::Capture log;
    // With two points, index 2 is the first one past the end. The two writes and the read of index
    // 7 give one error each, and the writes do not extend the list.
    _line->SetPosition(2, {9, 9, 9});
    _line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(_line->GetPosition(7), Vec3::zero);
    EXPECT_EQ(log.Count(Debug::Level::Error), 3u);
    EXPECT_EQ(_line->positionCount(), 2);
}

TEST_F(LineRendererTest, LocalLinesMoveWithTheObjectWorldLinesDoNot) {
    _line->SetPositions({{0, 0, 0}, {0, 0, 4}});
    _go->transform()->SetPosition({10, 0, 0});
    // World space is the default, so moving the object leaves the points alone until the switch
    // below adds its (10, 0, 0).
    EXPECT_EQ(_line->WorldPosition(1), Vector3(0, 0, 4));
    EXPECT_NEAR(_line->bounds().center.x, 0.0f, 1e-5f);
    _line->SetUseWorldSpace(false);
    EXPECT_EQ(_line->WorldPosition(1), Vector3(10, 0, 4));
    // The bounds grow by half the width: 10 - 1 = 9 at the low x side and 4 + 1 = 5 at the far z
    // end.
    _line->SetWidth(2.0f);
    Bounds b = _line->bounds();
    EXPECT_NEAR(b.min().x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max().z, 5.0f, 1e-5f);
}

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEnd) {
    _line->SetStartWidth(0.2f);
    _line->SetEndWidth(1.0f);
    _line->SetStartColor(Color::Black());
    _line->SetEndColor(Color::White());
    // Halfway between the ends: 0.2 + (1.0 - 0.2) * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(_line->WidthAt(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(_line->ColorAt(0.5f).g, 0.5f);
    EXPECT_FLOAT_EQ(_line->WidthAt(2.0f), 1.0f); // clamped
    // Sets both ends, so the colour is the same at any point between them.
    _line->SetColor(Color::Red());
    EXPECT_EQ(_line->ColorAt(0.7f), Color::Red());
    _line->SetLoop(true);
    EXPECT_TRUE(_line->loop());
}
