// The level manager: the start stack before the first tap, reward pieces, the colour bag and the
// level-wide values it starts from.
#include "platform/Debug.h"
#include "player/RunnerWorld.h"

#include <set>

namespace {

class LevelManagerTest : public RunnerWorld {};

TEST_F(LevelManagerTest, StartsFromTheLevelValues) {
    BuildWorld();
    EXPECT_EQ(level()->PlayerMaxStackAmount, 100);
    EXPECT_FLOAT_EQ(level()->InGameMoney, 1.0f);
    EXPECT_FLOAT_EQ(level()->CurrentThicknessBlendShape, 16.0f);
    EXPECT_FLOAT_EQ(level()->CurrentRadiusIncreaseAmount, 0.0f);
    EXPECT_EQ(level()->StackMaterials, GameAssets::StackColors());
    EXPECT_EQ(level()->StackMaterials.size(), 8u);
}

// The start stack: pieces while the float count is above 0, 1, 2 ... (at most 100), and the count rises by
// the whole part.
TEST_F(LevelManagerTest, StartStackFromTheRecord) {
    struct Case {
        float startStack;
        int pieces;
        int count;
    };
    const Case cases[] = {{0.0f, 0, 0}, {1.0f, 1, 1}, {3.7f, 4, 3}, {100.0f, 100, 100}, {250.0f, 100, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE("StartStackCount " + std::to_string(c.startStack));
        data().StartStackCount = c.startStack;
        BuildWorld();
        EXPECT_EQ(ShellCount(), 0) << "nothing before the manager first runs";
        Step();
        EXPECT_EQ(count(), c.count);
        EXPECT_EQ(Label(), std::to_string(c.count));
        // Beyond 100 a flashed extra shell sits on top for about half a second.
        EXPECT_EQ(ShellCount(), c.count > 100 ? c.pieces + 1 : c.pieces);
        StepSeconds(0.7f);
        ASSERT_EQ(ShellCount(), c.pieces);
        for (int i = 0; i < c.pieces; ++i) {
            Transform* piece = Shell(i);
            EXPECT_EQ(piece->localPosition(), Vec3::zero);
            EXPECT_EQ(piece->localRotation(), QuaternionIdentity());
            EXPECT_EQ(piece->gameObject()->layer(), 0);
            EXPECT_EQ(piece->gameObject()->GetComponent<Collectable>(), nullptr) << "joined the stack";
        }
        Engine::Reset();
        PersistData::ResetInstance();
    }
}

// An edited record's start stack outside what play can reach is clamped with a warning: it never turns the
// count negative or wraps it around.
TEST_F(LevelManagerTest, AStartStackOutsideItsRangeIsClampedWithAWarning) {
    struct Case {
        float startStack;
        int pieces;
        int count;
        bool warns;
    };
    constexpr float most = PersistData::MaxStartStackCount;
    const Case cases[] = {
        {-5.0f, 0, 0, true},
        {-1e30f, 0, 0, true},
        {most, 100, static_cast<int>(most), false},
        {3e9f, 100, static_cast<int>(most), true},
        {1e30f, 100, static_cast<int>(most), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("StartStackCount " + std::to_string(c.startStack));
        data().StartStackCount = c.startStack;
        Debug::Capture log;
        BuildWorld();
        Step();
        EXPECT_EQ(count(), c.count);
        StepSeconds(0.7f);
        EXPECT_EQ(ShellCount(), c.pieces);
        EXPECT_EQ(log.Contains(Debug::Level::Warning, "StartStackCount"), c.warns);
        Engine::Reset();
        PersistData::ResetInstance();
    }
}

// Colours come out of a bag: no repeat until all 8 are used, then the bag starts over.
TEST_F(LevelManagerTest, PiecesUseEveryColourBeforeRepeating) {
    data().StartStackCount = 24;
    BuildWorld();
    Step();
    ASSERT_EQ(ShellCount(), 24);
    for (int round = 0; round < 3; ++round) {
        std::set<Material*> colours;
        for (int i = 0; i < 8; ++i)
            colours.insert(PieceMaterial(Shell(round * 8 + i)).get());
        EXPECT_EQ(colours.size(), 8u) << "round " << round;
    }
    // A reward starts with a full bag of its own.
    level()->SpawnCollectable(8);
    std::set<Material*> colours;
    for (int i = 24; i < 32; ++i)
        colours.insert(PieceMaterial(Shell(i)).get());
    EXPECT_EQ(colours.size(), 8u);
}

// Reward pieces: real pieces only while the count stays below 100, the count always by the full amount.
TEST_F(LevelManagerTest, RewardPiecesStopAtTheCap) {
    struct Case {
        int before;
        int reward;
        int pieces;
    };
    const Case cases[] = {{0, 10, 10}, {95, 10, 5}, {100, 10, 0}, {0, 150, 100}, {40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.reward));
        BuildWorld();
        Step();
        FillStack(c.before, 0.7f);
        ASSERT_EQ(ShellCount(), c.before);
        level()->SpawnCollectable(c.reward);
        EXPECT_EQ(count(), c.before + c.reward);
        EXPECT_EQ(Label(), std::to_string(c.before + c.reward));
        StepSeconds(0.7f);
        EXPECT_EQ(ShellCount(), c.before + c.pieces);
        Engine::Reset();
    }
}

// OnReScaleCollectable follows 0.1 s after the start stack, and 0.1 s after every reward, even an empty one.
TEST_F(LevelManagerTest, RescaleEventFollowsATenthOfASecondLater) {
    EventRecorder<> rescales(EventManager::OnReScaleCollectable);
    data().StartStackCount = 3;
    BuildWorld();
    Step();
    const float started = Time::GameTime();
    StepSeconds(0.08f);
    EXPECT_EQ(rescales.count(), 0u);
    StepSeconds(0.05f);
    ASSERT_EQ(rescales.count(), 1u);
    EXPECT_NEAR(rescales.times[0] - started, 0.1f, 1.5f / 60.0f);

    level()->SpawnCollectable(0);
    const float rewarded = Time::GameTime();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(ShellCount(), 3);
    StepSeconds(0.08f);
    EXPECT_EQ(rescales.count(), 1u);
    StepSeconds(0.05f);
    ASSERT_EQ(rescales.count(), 2u);
    EXPECT_NEAR(rescales.times[1] - rewarded, 0.1f, 1.5f / 60.0f);
    EXPECT_EQ(ShellCount(), 3);
}

// The development keys ask for 80, 10 and 1 pieces; R only logs.
TEST_F(LevelManagerTest, DevelopmentKeysAddPieces) {
    BuildWorld();
    Step();
    struct Case {
        KeyCode key;
        int added;
    };
    int expected = 0;
    for (const Case c :
         {Case{KeyCode::Q, 1}, Case{KeyCode::E, 10}, Case{KeyCode::K, 80}, Case{KeyCode::R, 0}}) {
        input.KeyPress(c.key);
        Step();
        expected += c.added;
        EXPECT_EQ(count(), expected);
    }
    StepSeconds(0.7f);
    EXPECT_EQ(ShellCount(), 91);
}

} // namespace
