// Two elements touched in the same physics step are handled in one fixed order — nearer the start first,
// then by kind (what changes the count before what reads it) — whatever order the objects were made in
// and whatever ids they got.
#include "course/CourseWorld.h"
#include "course/ObstacleController.h"
#include "course/SplineGateController.h"

#include <vector>

namespace {

class ContactOrderTest : public CourseWorld {
protected:
    struct Outcome {
        int count;
        bool onPath;
        int crashed;
        bool operator==(const Outcome&) const = default;
    };

    // A hazard of 1 and a gate of cost 1 at the same z, a runner of one piece put into both at once.
    Outcome Play(bool gateFirst, int churn) {
        BuildCourse([gateFirst, churn] {
            // Objects made and thrown away first, so the elements' ids come from a different history.
            std::vector<GameObject*> spare;
            for (int i = 0; i < churn; ++i)
                spare.push_back(GameObject::New("Spare"));
            for (GameObject* go : spare)
                Destroy(go);
            if (gateFirst) CourseElements::AddGate(6.0f, 1.0f);
            CourseElements::AddObstacle(Vector3(0.0f, 0.0f, 6.0f));
            if (!gateFirst) CourseElements::AddGate(6.0f, 1.0f);
        });
        FillStack(1);
        StartRun();
        runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 6.0f));
        StepSeconds(0.1f);
        return {count(), !Movement()->canFollow(), LevelStats::gates().crashed};
    }
};

TEST_F(ContactOrderTest, SameStepContactsAreHandledInOneOrder) {
    const Outcome expected{0, false, 1}; // the hazard takes the piece, then the gate finds it short
    for (bool gateFirst : {false, true})
        for (int churn : {0, 7, 64}) {
            EXPECT_EQ(Play(gateFirst, churn), expected)
                << "gate made first: " << gateFirst << ", churn " << churn;
            TearDown();
            SetUp();
        }
}

// Nearer the start comes first even against the kind order: a gate just before the hazard judges the
// count before the hazard takes it.
TEST_F(ContactOrderTest, NearerElementComesFirst) {
    BuildCourse([] {
        CourseElements::AddObstacle(Vector3(0.0f, 0.0f, 6.2f));
        CourseElements::AddGate(6.0f, 1.0f);
    });
    FillStack(1);
    StartRun();
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 6.0f));
    StepSeconds(0.1f);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(!Movement()->canFollow()) << "passed before the hit";
    EXPECT_EQ(LevelStats::gates().passed, 1);
}

} // namespace
