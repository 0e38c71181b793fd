// The runner's own stack draws only what can be seen as it grows in a real level.
#include "RunnerWorld.h"
#include "ShellMaskProbe.h"
#include "platform/graphics/MeshFactory.h"

#include <gtest/gtest.h>
#include <vector>

using namespace shellmask;

namespace {

class RunnerStackCullingTest : public RunnerWorld {};
} // namespace

TEST_F(RunnerStackCullingTest, TheRunnersSettledStackDrawsOnlyItsOuterWallInnerWallAndRings) {
    BuildWorld();
    Step();
    FillStack(30, 1.0f);
    ASSERT_EQ(ShellCount(), 30);
    ShellMaskProbe probe;
    for (int i = 0; i < ShellCount(); ++i)
        probe.shells.push_back(Skin(Shell(i)));
    Engine::AddSystem(&probe);
    Step();
    Engine::RemoveSystem(&probe);
    ASSERT_EQ(probe.masks.size(), 30u);
    EXPECT_EQ(probe.masks.front(), Inner | Caps);
    EXPECT_EQ(probe.masks.back(), Outer | Caps);
    for (size_t i = 1; i + 1 < probe.masks.size(); ++i)
        EXPECT_EQ(probe.masks[i], Caps) << "shell " << i;
}
