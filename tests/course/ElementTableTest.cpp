// Elements placed by name carry their controller and the settings they were given; a name that is no
// element places nothing.
#include "content/RoadSection.h"
#include "course/BridgeController.h"
#include "course/Bumber.h"
#include "course/CourseWorld.h"
#include "course/EnemyController.h"
#include "course/JumpController.h"
#include "course/ParavaneController.h"
#include "course/PlatformController.h"
#include "course/RotatePlatform.h"
#include "course/SwingController.h"
#include "platform/spline/SplineComputer.h"

#include <string>

namespace {

class ElementTableTest : public CourseWorld {};

// A null object counts as not having the component, so a failed placement gives a failed
// expectation instead of a crash.
template <class T> bool Has(GameObject* go) {
    return go && go->GetComponentInChildren<T>(true) != nullptr;
}

TEST_F(ElementTableTest, EveryNamePlacesItsElement) {
    CourseElements::ElementSettings settings;
    settings.enemyLevel = 17;
    settings.cost = 9.0f;
    settings.heightDifference = 2.0f;
    settings.obstacle.damage = 3;
    settings.length = 24.0f;
    settings.height = 1.5f;
    // Capturing by reference is fine because BuildCourse runs this before it returns, while
    // settings is still alive.
    BuildCourse([&] {
        std::vector<GameObject*> placed;
        float z = 20.0f;
        // One settings object serves every name. The indexes below rely on the order of
        // ElementNames, so reordering or adding a name means updating them.
        for (std::string_view name : CourseElements::ElementNames()) {
            placed.push_back(CourseElements::Place(name, Vector3(0.0f, 0.0f, z), settings));
            z += 30.0f;
        }
        // Stops before the indexing below if the number of names changes; it leaves only this
        // lambda, not the whole test.
        ASSERT_EQ(placed.size(), 11u);
        EXPECT_TRUE(Has<EnemyController>(placed[0]));
        EXPECT_TRUE(Has<ObstacleController>(placed[1]));
        EXPECT_TRUE(Has<Bumber>(placed[2]));
        EXPECT_TRUE(Has<ParavaneController>(placed[3]));
        EXPECT_TRUE(Has<RotatePlatform>(placed[4]));
        EXPECT_TRUE(Has<SplineGateController>(placed[5]));
        EXPECT_TRUE(Has<JumpController>(placed[6]));
        EXPECT_TRUE(Has<SwingController>(placed[7]));
        EXPECT_TRUE(Has<BridgeController>(placed[8]));
        EXPECT_TRUE(Has<PlatformController>(placed[9]));
        ASSERT_NE(placed[10]->GetComponent<RoadSection>(), nullptr);
        EXPECT_EQ(placed[10]->GetComponent<RoadSection>()->length, settings.length);
        EXPECT_EQ(placed[10]->GetComponent<RoadSection>()->height, settings.height);
        EXPECT_EQ(CourseElements::Place("Trampoline", Vector3(0.0f), settings), nullptr);
        EXPECT_EQ(CourseElements::Place("", Vector3(0.0f), settings), nullptr);
    });
    // Read after BuildCourse has stepped a frame, so the values must also survive the elements'
    // start.
    EXPECT_EQ(Find<EnemyController>()->EnemyLevel, 17);
    EXPECT_EQ(Find<SplineGateController>()->_cost, 9.0f);
    EXPECT_EQ(Find<BridgeController>()->_targetYDifference, 2.0f);
    EXPECT_EQ(Find<ObstacleController>()->_givenDamageAmount, 3);
    // The gate is the sixth name, index 5, and places are 30 apart from z = 20: 20 + 5 * 30 = 170.
    EXPECT_NEAR(Find<SplineGateController>()->transform()->position().z, 170.0f, 1e-4f);
    // A fresh world, so that Find can only return the gate placed next.
    TearDown();
    SetUp();
    BuildCourse([] { CourseElements::Place("Gate", Vector3(-1.5f, 0.0f, 30.0f)); });
    EXPECT_NEAR(Find<SplineGateController>()->transform()->position().x, -1.5f, 1e-4f);
    // The sideways offset has to reach the path's points as well as the gate's transform, or the
    // runner would be led back to the centre line.
    EXPECT_NEAR(Find<SplineGateController>()->splinePath()->GetPoint(2).x, -1.5f, 1e-4f);
}

} // namespace
