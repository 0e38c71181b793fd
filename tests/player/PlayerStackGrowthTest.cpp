// Pieces joining the runner's stack: the start stack beyond the cap, course groups collected near the
// cap, and beaten enemies' stacks merged in.
#include "content/CourseBuilder.h"
#include "core/StackShape.h"
#include "course/CollectableGroupController.h"
#include "platform/graphics/TrailRenderer.h"
#include "player/RunnerWorld.h"

namespace {

class PlayerStackGrowthTest : public RunnerWorld {
protected:
};

// A start stack of 120: 100 real shells, the label shows the count, and one flashed extra shell named
// "fakestack" passes its colour to the shell beneath it and is gone after about 0.55 s.
TEST_F(PlayerStackGrowthTest, StartStackBeyondTheCapFlashesOneExtraShell) {
    data().StartStackCount = 120;
    BuildWorld();
    Step();
    EXPECT_EQ(count(), 120);
    EXPECT_EQ(Label(), "120");
    ASSERT_EQ(ShellCount(), 101);
    Transform* flash = TopShell();
    EXPECT_EQ(flash->gameObject()->name(), "fakestack");
    EXPECT_EQ(flash->gameObject()->layer(), 0);
    EXPECT_EQ(flash->localPosition(), Vec3::zero);
    EXPECT_FLOAT_EQ(Weight(flash, 0), 70.0f);
    EXPECT_FLOAT_EQ(Weight(flash, 1), 89.0f);
    EXPECT_LT(flash->localScale().y, 0.15f) << "grows from 0 over 0.3 s";
    // Its colour was drawn from the stack colours; a marker shows that this is what is handed down.
    EXPECT_NE(std::find(level()->StackMaterials.begin(), level()->StackMaterials.end(), PieceMaterial(flash)),
              level()->StackMaterials.end());
    auto marker = Material::Create("Marker", Material::Shader::Lit, Color(0.1f, 0.2f, 0.3f));
    Skin(flash)->SetSharedMaterial(marker);
    Transform* beneath = Shell(99);
    Ref<Transform> flashRef = flash;

    StepSeconds(0.3f);
    EXPECT_NEAR(flash->localScale().y, 1.0f, 1e-4f);
    StepSeconds(0.17f);
    EXPECT_FLOAT_EQ(Weight(flash, 0), 9.0f);
    EXPECT_EQ(PieceMaterial(beneath), marker);
    EXPECT_TRUE(flashRef) << "still shown at 0.47 s";
    StepSeconds(0.15f);
    EXPECT_FALSE(flashRef) << "gone by 0.62 s";
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(count(), 120);
    EXPECT_NEAR(PenTip()->transform()->localScale().y, 3.19f, 1e-3f);
}

// The label follows the count, and a bought upgrade refreshes it even when the count did not change.
TEST_F(PlayerStackGrowthTest, LabelShowsTheCountAndRefreshesOnUpgrades) {
    BuildWorld();
    Step();
    EXPECT_EQ(Label(), "0");
    FillStack(7);
    EXPECT_EQ(Label(), "7");
    player()->PlayerLevel = 1234567;
    EXPECT_EQ(Label(), "7");
    EventManager::OnIncrementalUpgrade.Invoke();
    EXPECT_EQ(Label(), "1234567");
}

// A group of five touched at a count of 98: two stay as shells, three fly to FakeStackHolder with
// thickness 10, 11 and 12, each hands its colour to the top shell and goes; the label ends at 103 with
// 100 shells.
TEST_F(PlayerStackGrowthTest, GroupCollectedAtTheCapKeepsOneHundredShells) {
    BuildWorld();
    Step();
    FillStack(98);
    ASSERT_EQ(ShellCount(), 98);
    CourseBuilder::AddCollectableGroup(runner()->transform()->position(), 5);
    EventRecorder<int> distances(EventManager::OnCameraChangeDistance);

    // Frame 1: the group builds its pieces, the runner touches it and the first piece joins.
    Step();
    ASSERT_EQ(distances.count(), 1u);
    EXPECT_EQ(std::get<0>(distances.values[0]), 103);
    EXPECT_EQ(count(), 99);
    EXPECT_EQ(ShellCount(), 103);
    std::vector<Ref<Transform>> pieces;
    for (int i = 98; i < 103; ++i)
        pieces.emplace_back(Shell(i));
    EXPECT_EQ(PenTrailColour(), PieceMaterial(pieces[4].Get())->color())
        << "the runner takes the top piece's colour";
    for (const auto& p : pieces)
        EXPECT_EQ(p->gameObject()->GetComponent<Collectable>(), nullptr);
    // Markers on the three that will not fit, to follow their colours to the top shell.
    std::vector<std::shared_ptr<Material>> markers;
    for (int k = 2; k < 5; ++k) {
        markers.push_back(
            Material::Create("Marker" + std::to_string(k), Material::Shader::Lit, Color::White()));
        Skin(pieces[static_cast<size_t>(k)].Get())->SetSharedMaterial(markers.back());
    }

    // One piece a frame; those beyond 100 leave for FakeStackHolder with a rising thickness.
    Step();
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(Label(), "100");
    EXPECT_EQ(fakeStackHolder()->childCount(), 0);
    const float flashes[] = {10.0f, 11.0f, 12.0f};
    for (int k = 0; k < 3; ++k) {
        Step();
        EXPECT_EQ(count(), 101 + k);
        Transform* p = pieces[static_cast<size_t>(2 + k)].Get();
        ASSERT_EQ(p->parent(), fakeStackHolder());
        // One frame of its 0.5 s fall towards 10 has run.
        EXPECT_NEAR(Weight(p, 0), flashes[k] - (flashes[k] - 10.0f) / 30.0f, 0.02f) << "piece " << 2 + k;
    }
    EXPECT_EQ(Label(), "103");
    EXPECT_EQ(ShellCount(), 100);

    // Each hands its colour to the top shell when its fall ends, in the order they left.
    Transform* top = pieces[1].Get();
    std::vector<std::shared_ptr<Material>> topColours;
    for (int frame = 0; frame < 45; ++frame) {
        Step();
        if (topColours.empty() || topColours.back() != PieceMaterial(top))
            topColours.push_back(PieceMaterial(top));
    }
    EXPECT_EQ(topColours.size(), 4u);
    topColours.erase(topColours.begin());
    EXPECT_EQ(topColours, markers);
    for (int k = 2; k < 5; ++k)
        EXPECT_FALSE(pieces[static_cast<size_t>(k)]) << "piece " << k;
    EXPECT_EQ(fakeStackHolder()->childCount(), 0);
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(count(), 103);
    EXPECT_EQ(Shell(99), top);
    EXPECT_EQ(Shell(98), pieces[0].Get());
}

// The pieces that stay fly into place: x and z to 0 first, then y and the height scale.
TEST_F(PlayerStackGrowthTest, GroupPiecesFlyIntoPlace) {
    BuildWorld();
    Step();
    FillStack(4);
    CourseBuilder::AddCollectableGroup(runner()->transform()->position() + Vector3(0.4f, 0.0f, 0.3f), 3);
    Step();
    ASSERT_EQ(ShellCount(), 7);
    Transform* first = Shell(4);
    Transform* last = Shell(6);
    EXPECT_NE(first->localPosition(), Vec3::zero);
    EXPECT_EQ(count(), 5) << "course pieces join one per frame";
    Step(2);
    EXPECT_EQ(count(), 7);
    StepSeconds(0.7f);
    for (Transform* p : {first, last}) {
        EXPECT_NEAR(p->localPosition().x, 0.0f, 1e-4f);
        EXPECT_NEAR(p->localPosition().y, 0.0f, 1e-4f);
        EXPECT_NEAR(p->localPosition().z, 0.0f, 1e-4f);
        EXPECT_NEAR(p->localScale().y, 1.0f, 1e-4f);
        EXPECT_EQ(p->localRotation(), QuaternionIdentity());
    }
    EXPECT_NEAR(Weight(last, 0), 16.0f - 7.0f * 0.07f, 1e-3f);
}

// Beating an enemy with 5 pieces at a count of 30: its pieces become shells 0 to 4 at once, jump into
// place over 0.65 s, and the pen tip is reshaped after 0.3 s.
TEST_F(PlayerStackGrowthTest, EnemyPiecesBecomeTheInnermostShells) {
    BuildWorld();
    Step();
    FillStack(30);
    Transform* runnersInnermost = Shell(0);
    Transform* enemy = MakePieceHolder(5);
    std::vector<Transform*> enemyPieces = enemy->children();
    PenTip()->transform()->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));

    player()->CheckMerge(enemy, true);
    EXPECT_EQ(count(), 35);
    EXPECT_EQ(Label(), "35");
    EXPECT_EQ(enemy->childCount(), 0);
    ASSERT_EQ(ShellCount(), 35);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Shell(i), enemyPieces[static_cast<size_t>(i)]) << "shell " << i;
        EXPECT_EQ(Shell(i)->localScale(), Vector3(0.99f));
    }
    EXPECT_EQ(Shell(5), runnersInnermost);
    EXPECT_NEAR(level()->CurrentThicknessBlendShape, 16.0f - 7.0f * 0.35f, 1e-4f);

    StepSeconds(0.28f);
    EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, 0.5f) << "the pen tip waits 0.3 s";
    EXPECT_GT(enemyPieces[0]->localPosition().y, 0.5f) << "mid-jump";
    StepSeconds(0.4f);
    for (Transform* p : enemyPieces) {
        EXPECT_NEAR(p->localPosition().x, 0.0f, 1e-4f);
        EXPECT_NEAR(p->localPosition().y, 0.0f, 1e-4f);
        EXPECT_NEAR(p->localPosition().z, 0.0f, 1e-4f);
        EXPECT_EQ(p->localScale(), Vec3::one);
    }
    const float t = std::min(34.0f * (16.0f - 7.0f * 0.35f) / 10.0f, 89.0f) / 89.0f;
    EXPECT_NEAR(PenTip()->transform()->localScale().y, 0.81f + 2.38f * t, 2e-3f);
    EXPECT_NEAR(Weight(enemyPieces[0], 1), 0.0f, 1e-4f);
    EXPECT_NEAR(Weight(enemyPieces[4], 1), 4.0f * (16.0f - 7.0f * 0.35f) / 10.0f, 1e-3f);
}

// The pen-tip delay of a merge: 0.3 s below a count of 100, 0.15 s from 100 on (the count before the merge).
TEST_F(PlayerStackGrowthTest, MergePenTipDelayDependsOnTheCountBefore) {
    struct Case {
        int before;
        float delay;
    };
    for (const Case c : {Case{30, 0.3f}, Case{99, 0.3f}, Case{100, 0.15f}, Case{160, 0.15f}}) {
        SCOPED_TRACE("count " + std::to_string(c.before));
        BuildWorld();
        Step();
        FillStack(c.before, 0.8f);
        PenTip()->transform()->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
        player()->CheckMerge(MakePieceHolder(2), true);
        StepSeconds(c.delay - 0.03f);
        EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, 0.5f);
        StepSeconds(0.05f);
        EXPECT_GT(PenTip()->transform()->localScale().y, 0.5f);
        Engine::Reset();
    }
}

// Above the cap every enemy piece pushes one inner shell out to GeneralFakeStackHolder, where the
// pushed shells shrink and are destroyed 0.5 s after the merge.
TEST_F(PlayerStackGrowthTest, EnemyMergeBeyondTheCapPushesInnerShellsOut) {
    BuildWorld();
    Step();
    FillStack(98);
    player()->CheckMerge(MakePieceHolder(5), true);
    EXPECT_EQ(count(), 103);
    EXPECT_EQ(ShellCount(), 100);
    ASSERT_EQ(generalFakeStackHolder()->childCount(), 3);
    std::vector<Ref<Transform>> pushed;
    for (Transform* t : generalFakeStackHolder()->children())
        pushed.emplace_back(t);
    // The visible stack is reshaped for the shells that stay.
    EXPECT_NEAR(level()->CurrentThicknessBlendShape, 9.0f, 1e-4f);

    StepSeconds(0.45f);
    for (const auto& p : pushed) {
        ASSERT_TRUE(p);
        EXPECT_LT(p->localScale().x, 0.9f) << "shrinking";
    }
    StepSeconds(0.1f);
    for (const auto& p : pushed)
        EXPECT_FALSE(p);
    EXPECT_EQ(generalFakeStackHolder()->childCount(), 0);
    EXPECT_EQ(ShellCount(), 100);
}

// At a full stack every enemy piece pushes a shell out, so the stack stays at 100.
TEST_F(PlayerStackGrowthTest, EnemyMergeAtAFullStackStaysAtTheCap) {
    BuildWorld();
    Step();
    FillStack(100);
    player()->CheckMerge(MakePieceHolder(40), true);
    EXPECT_EQ(count(), 140);
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(generalFakeStackHolder()->childCount(), 40);
    StepSeconds(1.0f);
    EXPECT_EQ(generalFakeStackHolder()->childCount(), 0);
    EXPECT_EQ(ShellCount(), 100);
    EXPECT_EQ(Label(), "140");
}

// An empty enemy beaten by an empty runner: nothing joins and nothing breaks.
TEST_F(PlayerStackGrowthTest, EmptyEnemyBeatenByAnEmptyRunner) {
    BuildWorld();
    Step();
    const Color before = PenTrailColour();
    player()->CheckMerge(MakePieceHolder(0), true);
    StepSeconds(0.5f);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ShellCount(), 0);
    EXPECT_EQ(PenTrailColour(), before);
}

} // namespace

namespace {

// Every shell's two weights, frame by frame, over the 0.25 s after a merge; shells pushed out of the stack
// are kept in the record.
using WeightTrace = std::vector<std::vector<std::pair<float, float>>>;

class MergeShapingTest : public RunnerWorld {
protected:
    struct Case {
        int shells;
        int enemyPieces;
        float settle; // seconds between filling the stack and the merge; short ones leave reshaping running
        bool reshapedInTheSameFrame = false;   // a reshaping just before the merge, whose tweens it retargets
        int cap = StackShape::VisibleStackCap; // shells drawn at most
    };

    // Builds the stack and an enemy holder; the merge itself is the caller's.
    Transform* Prepare(const Case& c) {
        BuildWorld();
        Step();
        level()->PlayerMaxStackAmount = c.cap;
        FillStack(c.shells, c.settle);
        Transform* enemy = MakePieceHolder(c.enemyPieces);
        if (c.reshapedInTheSameFrame) stack()->CheckScaleAmount();
        return enemy;
    }

    // The merge as one reshaping per piece: the enemy's pieces become the innermost shells, then for each
    // piece the count rises, an inner shell leaves beyond the cap, and the whole stack is reshaped.
    void MergeOneReshapePerPiece(Transform* enemy) {
        std::vector<Transform*> pieces = enemy->children();
        for (Transform* piece : pieces)
            piece->SetLocalScale(Vector3(0.99f));
        for (size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->SetParent(stackHolder(), true);
            pieces[i]->SetSiblingIndex(static_cast<int>(i));
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            player()->PlayerLevel += 1;
            int cap = level()->PlayerMaxStackAmount;
            if (player()->PlayerLevel > cap) {
                int index = std::clamp(player()->PlayerLevel - cap - 1, 0, 90);
                if (Transform* inner = stackHolder()->GetChild(index))
                    inner->SetParent(generalFakeStackHolder(), true);
            }
            stack()->CheckScaleAmount();
        }
    }

    WeightTrace Trace(const std::vector<Ref<Transform>>& shells) {
        WeightTrace trace;
        for (int frame = 0; frame < 16; ++frame) {
            Step();
            auto& row = trace.emplace_back();
            for (const auto& shell : shells)
                row.emplace_back(shell ? Weight(shell.Get(), 0) : -1.0f,
                                 shell ? Weight(shell.Get(), 1) : -1.0f);
        }
        return trace;
    }

    std::vector<Ref<Transform>> AllShells(Transform* enemy) const {
        std::vector<Ref<Transform>> all;
        for (Transform* t : enemy->children())
            all.emplace_back(t);
        for (Transform* t : stackHolder()->children())
            all.emplace_back(t);
        return all;
    }
};

// The merge reshapes the stack once, yet every shell (those pushed out on the way included) takes the
// weights that one reshaping per joining piece gives, frame by frame: below the cap, across it, at a
// full stack, and while an earlier reshaping is still running.
TEST_F(MergeShapingTest, OneReshapeGivesTheWeightsOfOneReshapePerPiece) {
    const Case cases[] = {{30, 5, 0.5f},
                          {12, 9, 0.05f},
                          {96, 12, 0.5f},
                          {100, 40, 0.5f},
                          {100, 100, 0.1f},
                          {100, 200, 0.5f},
                          {100, 200, 0.05f},
                          {60, 150, 0.5f},
                          {0, 3, 0.5f},
                          {60, 80, 0.5f, false, 50},
                          {45, 70, 0.05f, false, 30},
                          {30, 200, 0.5f, false, 150},
                          {40, 6, 0.5f, true},
                          {99, 8, 0.05f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemyPieces) + " pieces into " + std::to_string(c.shells) + " shells");
        Random::InitState(99);
        Transform* enemy = Prepare(c);
        std::vector<Ref<Transform>> shells = AllShells(enemy);
        MergeOneReshapePerPiece(enemy);
        WeightTrace expected = Trace(shells);
        float expectedThickness = level()->CurrentThicknessBlendShape;
        float expectedGrowth = level()->CurrentRadiusIncreaseAmount;
        Engine::Reset();

        Random::InitState(99);
        enemy = Prepare(c);
        shells = AllShells(enemy);
        player()->CheckMerge(enemy, true);
        EXPECT_FLOAT_EQ(level()->CurrentThicknessBlendShape, expectedThickness);
        EXPECT_FLOAT_EQ(level()->CurrentRadiusIncreaseAmount, expectedGrowth);
        WeightTrace actual = Trace(shells);
        Engine::Reset();

        ASSERT_EQ(actual.size(), expected.size());
        int mismatches = 0;
        for (size_t f = 0; f < actual.size(); ++f)
            for (size_t s = 0; s < actual[f].size(); ++s) {
                bool same = actual[f][s] == expected[f][s];
                if (!same && ++mismatches <= 5)
                    ADD_FAILURE() << "frame " << f << " shell " << s << ": " << actual[f][s].first << "/"
                                  << actual[f][s].second << " instead of " << expected[f][s].first << "/"
                                  << expected[f][s].second;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
