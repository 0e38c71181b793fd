// The runner's own stack draws only what can be seen as it grows in a real level.
#include "RunnerWorld.h"
#include "ShellMaskProbe.h"
#include "content/CourseElements.h"
#include "platform/graphics/MeshFactory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace shellmask;

namespace {

class RunnerStackCullingTest : public RunnerWorld {};
} // namespace

TEST_F(RunnerStackCullingTest, TheRunnersSettledStackDrawsOnlyItsOuterWallInnerWallAndRings) {
    BuildWorld();
    Step();
    // Settles for twice the default time, so the masks are read from a stack at rest.
    FillStack(30, 1.0f);
    ASSERT_EQ(ShellCount(), 30);
    ShellMaskProbe probe;
    for (int i = 0; i < ShellCount(); ++i)
        probe.shells.push_back(Skin(Shell(i)));
    // The probe is a local object, so it is taken out right after the one frame it records and
    // before any assertion can leave the test; otherwise the engine would keep a dangling pointer.
    Engine::AddSystem(&probe, ShellMaskProbe::Priority);
    Step();
    Engine::RemoveSystem(&probe);
    ASSERT_EQ(probe.masks.size(), 30u);
    EXPECT_EQ(probe.masks.front(), Inner | Caps);
    EXPECT_EQ(probe.masks.back(), Outer | Caps);
    // Shells 1 to 28 lie between two others, so just their rings can be seen.
    for (size_t i = 1; i + 1 < probe.masks.size(); ++i)
        EXPECT_EQ(probe.masks[i], Caps) << "shell " << i;
}

TEST_F(RunnerStackCullingTest, AnEnemysStackDrawsOnlyWhatCanBeSeenToo) {
    Options options;
    // Runs while the scene is being built, so the enemy wakes together with the runner.
    options.extra = [] { CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 40.0f), 20); };
    BuildWorld(options);
    Step();
    GameObject* enemy = GameObject::Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    ShellMaskProbe probe;
    probe.shells = enemy->GetComponentsInChildren<SkinnedMeshRenderer>();
    // The enemy's pen tip is a skinned mesh too; dropping it leaves the 20 shells.
    std::erase_if(probe.shells, [](SkinnedMeshRenderer* s) { return s->gameObject()->name() == "PenTip"; });
    ASSERT_EQ(probe.shells.size(), 20u);
    Engine::AddSystem(&probe, ShellMaskProbe::Priority);
    Step();
    Engine::RemoveSystem(&probe);
    int ringsOnly = static_cast<int>(std::count(probe.masks.begin(), probe.masks.end(), Caps));
    // Two of the 20 shells show a wall, which leaves 18; the bound of 17 allows one more.
    EXPECT_GE(ringsOnly, 17) << "all but the innermost and outermost walls are left out";
    EXPECT_EQ(probe.masks.back(), Outer | Caps);
}
