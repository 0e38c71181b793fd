// Groups of stack pieces on the course: how a group builds its rings and colours, who may pick it up,
// and how its pieces join the runner's stack.
#include "course/CollectableGroupController.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerVfxController.h"
#include "player/RunnerWorld.h"

#include <memory>
#include <set>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

// Counts how often OnReScaleCollectable fires once Attach has run. The subscription is bound to
// this object's address, so assigning a fresh RescaleProbe over it sets the count back to zero but
// does not subscribe anything.
struct RescaleProbe {
    int rescales = 0;
    void Rescale() { ++rescales; }
    void Attach() { EventManager::OnReScaleCollectable.Subscribe<&RescaleProbe::Rescale>(this); }
};

class CollectableGroupTest : public RunnerWorld {
protected:
    // The runner on a road with one group of count pieces ahead of it at z.
    void BuildWithGroup(int count, float z, int colours = 6) {
        Options options;
        options.road = true;
        // This runs inside BuildWorld, so _group is only valid after that call; group() and
        // Pieces() must not be used earlier.
        options.extra = [this, count, z] {
            _group = CourseBuilder::AddCollectableGroup(Vector3(0.0f, 0.0f, z), count);
        };
        BuildWorld(options);
        // The level's colours, before the group reads them when it first runs.
        const auto& all = GameAssets::StackColors();
        // colours must not exceed the number of entries in StackColors, since the end of the range
        // is plain iterator arithmetic with no clamp.
        level()->StackMaterials.assign(all.begin(), all.begin() + colours);
        Step();
    }

    Transform* group() const { return _group.Get()->transform(); }
    // Returned by value and in ring order, index 0 being the innermost. A test that needs the
    // pieces after a pickup must take this list beforehand, because the group loses its children
    // then.
    std::vector<Transform*> Pieces() const { return group()->children(); }

    // A trigger with a kinematic body on layer, parked off the road.
    static GameObject* MakeToucher(int layer) {
        GameObject* go = GameObject::New("Toucher");
        go->SetLayer(layer);
        go->transform()->SetPosition(Vector3(0.0f, 0.5f, -50.0f));
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.4f);
        auto* body = go->AddComponent<Rigidbody>();
        // Kinematic and without gravity, so it stays exactly where a test puts it and any contact
        // comes from that placement.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return go;
    }

    // Checks done() before each step, so it takes no step when the condition already holds.
    // Running out of frames is not reported, so callers have to assert the result themselves.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Step();
    }

    Ref<GameObject> _group;
    RescaleProbe probe;
};

// ---- building ----

TEST_F(CollectableGroupTest, AGroupIsAFlatDiscOfRingsEachThreeGrowthUnitsWider) {
    BuildWithGroup(5, 20.0f);
    std::vector<Transform*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 5u); // the authoring placeholder is gone
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        EXPECT_NE(pieces[i]->gameObject()->name(), "Placeholder");
        EXPECT_NE(pieces[i]->GetComponent<Collectable>(), nullptr);
        EXPECT_FLOAT_EQ(Weight(pieces[i], 0), 30.0f);
        // Only the second weight grows with the ring: 0, 3, 6, 9 and 12 for the five pieces, while
        // the first stays at 30.
        EXPECT_FLOAT_EQ(Weight(pieces[i], 1), 3.0f * static_cast<float>(i));
        EXPECT_EQ(pieces[i]->localPosition(), Vec3::zero);
        EXPECT_EQ(pieces[i]->localScale(), Vector3(1.0f, 0.25f, 1.0f));
    }
}

TEST_F(CollectableGroupTest, NoColourRepeatsUntilEveryColourHasBeenUsed) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 99u}) {
        // Fewer pieces than the six colours, exactly as many, and more, so the last case has to
        // start a second round.
        for (int count : {4, 6, 8}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " count " + std::to_string(count));
            Random::InitState(seed);
            BuildWithGroup(count, 20.0f);
            std::vector<Transform*> pieces = Pieces();
            ASSERT_EQ(static_cast<int>(pieces.size()), count);
            std::set<std::shared_ptr<Material>> level(this->level()->StackMaterials.begin(),
                                                      this->level()->StackMaterials.end());
            // Materials are compared by pointer, and a set drops duplicates, so a repeated colour
            // shows up as a set that is too small. With 8 pieces, first must hold 6 entries and
            // rest 2.
            std::set<std::shared_ptr<Material>> first, rest;
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<Material> m = PieceMaterial(pieces[static_cast<size_t>(i)]);
                EXPECT_EQ(level.count(m), 1u);
                (i < 6 ? first : rest).insert(m);
            }
            EXPECT_EQ(static_cast<int>(first.size()), std::min(count, 6)); // all different
            EXPECT_EQ(static_cast<int>(rest.size()), std::max(count - 6, 0));
            // Each pass builds its own world, so the previous one has to go first.
            Engine::Reset();
        }
    }
}

TEST_F(CollectableGroupTest, AnEmptyGroupBuildsNothing) {
    BuildWithGroup(0, 20.0f);
    EXPECT_TRUE(Pieces().empty());
}

// ---- who picks it up ----

TEST_F(CollectableGroupTest, OnlyTheRunnerLayerPicksAGroupUp) {
    for (int layer : {0, 4, 12, 19}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        BuildWithGroup(3, 20.0f);
        Step(10);
        probe = RescaleProbe();
        probe.Attach();
        GameObject* toucher = MakeToucher(layer);
        // Moved onto the group only now, after the probe is attached, so a wrongly accepted touch
        // would show in the piece count, the stack count and the rescales.
        toucher->transform()->SetPosition(group()->position() + Vector3(0.0f, 0.5f, 0.0f));
        Step(3);
        EXPECT_EQ(Pieces().size(), 3u);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(probe.rescales, 0);

        // Still armed for the runner.
        EventManager::OnGameStart.Invoke();
        RunUntil([this] { return count() == 3; });
        EXPECT_EQ(count(), 3);
        // One rescale for the whole group of three, not one per piece.
        EXPECT_EQ(probe.rescales, 1);
        Engine::Reset();
        // The probe attaches again in the next pass; clearing here keeps this pass's subscription
        // from counting there too.
        EventManager::ClearAll();
    }
}

TEST_F(CollectableGroupTest, ASecondTouchByTheRunnerDoesNothing) {
    BuildWithGroup(3, 4.0f);
    Step(10);
    probe.Attach();
    EventManager::OnGameStart.Invoke();
    // Waits on position, well past the group at z = 4, so that all three pieces have had time to
    // join.
    RunUntil([this] { return runner()->transform()->position().z > 7.0f; });
    ASSERT_EQ(count(), 3);
    ASSERT_EQ(probe.rescales, 1);

    // Puts the runner back at the start to cross the same spot again. The wait below goes by
    // position because the count is expected to stay at 3.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    Step();
    RunUntil([this] { return runner()->transform()->position().z > 7.0f; });
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(probe.rescales, 1);
}

// ---- joining the stack ----

TEST_F(CollectableGroupTest, PiecesFlyInOnePerFrameAndTheRunnerTakesTheOuterRingsColour) {
    BuildWithGroup(3, 3.0f);
    FillStack(10);
    ASSERT_EQ(count(), 10);
    std::vector<Transform*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    Color outer = PieceMaterial(pieces.back())->color();
    Color inner = PieceMaterial(pieces.front())->color();
    // If both rings had the same colour, the trail check below could not tell which one the runner
    // took.
    ASSERT_NE(outer, inner);
    TrailRenderer* penTrail = runner()->GetComponent<PlayerVfxController>()->_penTrail.Get();

    EventManager::OnGameStart.Invoke();
    RunUntil([this] { return count() > 10; });
    std::vector<int> counts{count()};
    EXPECT_EQ(penTrail->startColor(), outer); // at once, in the frame of the touch
    for (int i = 0; i < 3; ++i) {
        Step();
        counts.push_back(count());
    }
    // The first sample is from the frame of the touch, the next three from one step each: 11, 12,
    // 13, then 13 again, which shows that nothing joins after the last piece.
    EXPECT_EQ(counts, (std::vector<int>{11, 12, 13, 13}));
    EXPECT_EQ(Label(), "13");

    // The group's pieces are the outermost shells, innermost ring first, no longer pickups.
    EXPECT_EQ(group()->childCount(), 0);
    ASSERT_EQ(ShellCount(), 13);
    for (int i = 0; i < 3; ++i) {
        // Shells 0 to 9 are the ten pieces the runner already had, so ring i of the group lands at
        // index 10 + i.
        EXPECT_EQ(Shell(10 + i), pieces[static_cast<size_t>(i)]);
        EXPECT_EQ(pieces[static_cast<size_t>(i)]->GetComponent<Collectable>(), nullptr);
    }
    // Gives the flight time to finish: pieces end centred on the stack, and their height scale has
    // grown from 0.25 to 1.
    StepSeconds(1.0f);
    for (Transform* piece : pieces) {
        EXPECT_NEAR(piece->localPosition().x, 0.0f, 1e-3f);
        EXPECT_NEAR(piece->localPosition().z, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(piece->localScale().y, 1.0f);
    }
}

} // namespace
