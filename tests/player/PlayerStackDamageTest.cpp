// Pieces lost during the run: obstacle hits, lost enemy fights and line pieces drawn on a bridge.
#include "platform/Mathf.h"
#include "platform/graphics/TrailRenderer.h"
#include "player/RunnerWorld.h"

namespace {

class PlayerStackDamageTest : public RunnerWorld {
protected:
    // A shell knocked off falls flat beside the runner: world angles (-90, 0, 0), half a unit above it.
    void ExpectFallen(const Transform* shell) const {
        EXPECT_EQ(shell->parent(), nullptr);
        EXPECT_LT(Mathf::Angle(shell->rotation(), Mathf::Euler(-90.0f, 0.0f, 0.0f)), 0.1f);
        EXPECT_NEAR(shell->position().y, runner()->transform()->position().y + 0.5f, 1e-3f);
    }
};

// A hit removes the top shells one for one with the count; they fall off and stay in the scene.
TEST_F(PlayerStackDamageTest, HitKnocksOffTheTopShells) {
    BuildWorld();
    Step();
    FillStack(12);
    std::vector<Ref<Transform>> top = {Shell(11), Shell(10), Shell(9)};
    Transform* newTop = Shell(8);
    PenTip()->transform()->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));

    stack()->TakeDamageEnemy(3, false);
    EXPECT_EQ(count(), 9);
    EXPECT_EQ(Label(), "9");
    EXPECT_EQ(ShellCount(), 9);
    EXPECT_EQ(TopShell(), newTop);
    EXPECT_EQ(PenTrailColour(), PieceMaterial(newTop)->color());
    EXPECT_NEAR(level()->CurrentThicknessBlendShape, 16.0f - 7.0f * 0.09f, 1e-4f);

    StepSeconds(0.33f);
    EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, 0.5f) << "the pen tip waits 0.35 s";
    StepSeconds(0.75f);
    for (const auto& shell : top) {
        ASSERT_TRUE(shell) << "a fallen shell stays in the scene";
        ExpectFallen(shell.Get());
    }
    const float t = 8.0f * (16.0f - 7.0f * 0.09f) / 10.0f / 89.0f;
    EXPECT_NEAR(PenTip()->transform()->localScale().y, 0.81f + 2.38f * t, 2e-3f);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Idle);
}

// A hit that brings the count exactly to 0 leaves an empty stack and the run goes on; the next hit
// loses the level.
TEST_F(PlayerStackDamageTest, EmptyStackGoesOnUntilTheNextHit) {
    BuildWorld();
    Step();
    FillStack(2);
    EventRecorder<> losses(EventManager::OnGameLose);
    stack()->TakeDamageEnemy(2, false);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(ShellCount(), 0);
    EXPECT_EQ(losses.count(), 0u);
    EXPECT_NE(PlayerController::PlayerState, PlayerController::PlayerStates::Dead);
    StepSeconds(0.5f);

    EnterState(PlayerController::PlayerStates::Run);
    stack()->TakeDamageEnemy(1, false);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(losses.count(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Dead);
}

// A lost enemy fight costs two: at a count of 1 the last shell goes and the level is lost.
TEST_F(PlayerStackDamageTest, LostFightAtOneLosesTheLevel) {
    BuildWorld();
    Step();
    FillStack(1);
    Ref<Transform> last = Shell(0);
    EventRecorder<> losses(EventManager::OnGameLose);
    EventRecorder<> rescales(EventManager::OnReScaleCollectable);
    Transform* enemy = MakePieceHolder(4);

    EnterState(PlayerController::PlayerStates::Run);
    player()->CheckMerge(enemy, false);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ShellCount(), 0);
    EXPECT_EQ(losses.count(), 1u);
    EXPECT_EQ(rescales.count(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Dead);
    EXPECT_EQ(enemy->childCount(), 4) << "the winner keeps its pieces";
    StepSeconds(0.6f);
    ASSERT_TRUE(last);
    ExpectFallen(last.Get());
}

// Above the visible cap a hit only drops a copy of the top shell: the label follows the count, the
// shells and the pen tip stay as they are.
TEST_F(PlayerStackDamageTest, HitAboveTheCapDropsACopyOfTheTopShell) {
    BuildWorld();
    Step();
    FillStack(150, 0.8f);
    ASSERT_EQ(ShellCount(), 100);
    const size_t renderersBefore = FindObjectsOfType<SkinnedMeshRenderer>().size();
    const float tipScale = PenTip()->transform()->localScale().y;
    const float tipGrowth = PenTip()->GetBlendShapeWeight(1);
    Transform* top = TopShell();
    const Vector3 topWorld = top->position();

    stack()->TakeDamageEnemy(10, false);
    EXPECT_EQ(count(), 140);
    EXPECT_EQ(Label(), "140");
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(TopShell(), top);
    std::vector<SkinnedMeshRenderer*> renderers = FindObjectsOfType<SkinnedMeshRenderer>();
    ASSERT_EQ(renderers.size(), renderersBefore + 1);
    Transform* copy = renderers.back()->transform();
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->position(), topWorld);
    EXPECT_EQ(PieceMaterial(copy), PieceMaterial(top));

    StepSeconds(0.6f);
    ExpectFallen(copy);
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, tipScale);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(1), tipGrowth);
}

// A hit that ends at the cap removes shells again: 103 − 3 leaves 100 and removes the top 3 of the 100.
TEST_F(PlayerStackDamageTest, HitDownToTheCapRemovesShells) {
    BuildWorld();
    Step();
    FillStack(103, 0.8f);
    ASSERT_EQ(ShellCount(), 100);
    Transform* newTop = Shell(96);
    stack()->TakeDamageEnemy(3, false);
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(ShellCount(), 97);
    EXPECT_EQ(TopShell(), newTop);
}

// On a bridge each drawn line piece shrinks the top shell over 0.59 s; then it leaves the stack,
// hides, and is destroyed 1 s later.
TEST_F(PlayerStackDamageTest, BridgePieceShrinksAndVanishes) {
    BuildWorld();
    Step();
    FillStack(5);
    Ref<Transform> top = TopShell();

    stack()->TakeDamageEnemy(1, true);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(Label(), "4");
    StepSeconds(0.5f);
    EXPECT_EQ(top->parent(), stackHolder()) << "shrinking in place";
    EXPECT_GT(top->localScale().y, 0.0f);
    EXPECT_LT(top->localScale().y, 0.3f);
    StepSeconds(0.12f);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_FALSE(top->gameObject()->activeSelf());
    EXPECT_EQ(ShellCount(), 4);
    StepSeconds(0.9f);
    EXPECT_TRUE(top) << "destroyed 1 s after it vanished";
    StepSeconds(0.15f);
    EXPECT_FALSE(top);
}

} // namespace
