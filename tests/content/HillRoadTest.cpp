// A road built in sections around hills: the pieces meet end to end with the ground ray finding the
// surface everywhere (seams included), the dressing lies on the curve and its lane marks run on across
// the seams, and a runner carried over a hill rises and falls with the profile without a step.
#include "content/BlobShadow.h"
#include "content/Content.h"
#include "content/CourseBuilder.h"
#include "content/LevelFile.h"
#include "content/RoadDressing.h"
#include "content/RoadSection.h"
#include "content/WorldLook.h"
#include "core/GameLayers.h"
#include "course/CollectableGroupController.h"
#include "course/CourseWorld.h"
#include "course/MoneyCollectable.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using Hills = std::vector<CourseBuilder::Hill>;

// A piece's transform sits at its start along z, so its position alone gives the world z where it
// begins. Other world positions on a piece are this value plus a z local to the piece.
float StartOf(GameObject* piece) {
    return piece->transform()->position().z;
}
// The length comes from the RoadSection component, which is dereferenced without a null check, so
// this may only be called on a piece of road.
float EndOf(GameObject* piece) {
    return StartOf(piece) + piece->GetComponent<RoadSection>()->length;
}

class HillRoadTest : public ::testing::Test {
protected:
    // Engine state is global to the process, so it is reset before the test as well as after it,
    // and a new scene is made for the road pieces.
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // The height the runner's ground ray (layer 5 only) finds at (x, z), or NaN for nothing there.
    static float GroundAt(float x, float z) {
        // Filled in only when the ray hits, so it is read only after Raycast has returned true.
        RaycastHit hit;
        // The ray starts at y 20 and ends at y -20, which brackets the hills used here, the
        // tallest being 4 high. A miss gives NaN, and a near comparison with NaN fails, so a hole
        // in the road cannot pass for height 0.
        if (!Physics::Raycast(Vector3(x, 20.0f, z), Vec3::down, 40.0f, 1 << GameLayers::Road, &hit))
            return std::nanf("");
        return hit.point.y;
    }
};
} // namespace

TEST(RoadSectionTest, TheProfileRisesSmoothlyToItsCrestAndIsLevelAtTheFeet) {
    const float length = 40.0f, height = 3.0f;
    // The start is compared exactly, while the far foot and the crest get a small tolerance for
    // float rounding.
    EXPECT_EQ(RoadSection::Surface(length, height, 0.0f), 0.0f);
    EXPECT_NEAR(RoadSection::Surface(length, height, length), 0.0f, 1e-5f);
    EXPECT_NEAR(RoadSection::Surface(length, height, length * 0.5f), height, 1e-5f);
    EXPECT_EQ(RoadSection::Surface(length, height, -5.0f), 0.0f) << "before the hill";
    EXPECT_NEAR(RoadSection::Surface(length, height, length + 5.0f), 0.0f, 1e-5f) << "after it";
    // The built surface keeps within a hundredth of the smooth curve, and no facet is steeper than the
    // curve's steepest slope (pi * height / length) allows.
    const float step = length / static_cast<float>(RoadSection::Facets(length));
    // Steps of 0.05 over 40 units give about 800 samples, so points inside the facets are checked
    // as well as their ends.
    for (float z = 0.0f; z <= length; z += 0.05f) {
        EXPECT_NEAR(RoadSection::Surface(length, height, z), RoadSection::Curve(length, height, z), 0.01f)
            << "at " << z;
        // The rise is taken over one facet's width centred on z, so near a joint it mixes the
        // slopes of two neighbouring facets. At the feet half of that width lies off the hill,
        // where the surface is flat.
        const float rise = RoadSection::Surface(length, height, z + step * 0.5f) -
                           RoadSection::Surface(length, height, z - step * 0.5f);
        // For this hill the limit is 3.1416 * 3 / 40, about 0.236 up for each unit forward, plus a
        // thousandth for rounding.
        EXPECT_LE(std::fabs(rise) / step, 3.1416f * height / length + 1e-3f) << "at " << z;
    }
}

TEST_F(HillRoadTest, TheRoadInSectionsHasNoGapAndNoOverlap) {
    struct Case {
        const char* name;
        Hills hills;
        size_t pieces;
    };
    // The piece count follows from the stretches left between hills. One hill from 40 to 80 splits
    // the road into -10 to 40, 40 to 80 and 80 to 140, so 3 pieces. Hills from 30 to 54 and 54 to
    // 94 touch, so no slab lies between them and the count is 4 rather than 5.
    const Case cases[] = {
        {"no hill", {}, 1},
        {"one hill", {{40.0f, 40.0f, 3.0f}}, 3},
        {"two hills end to end", {{30.0f, 24.0f, 2.0f}, {54.0f, 40.0f, 4.0f}}, 4},
        {"a hill at an odd z, then another", {{17.3f, 33.3f, 1.0f}, {80.0f, 10.0f, 0.5f}}, 5},
    };
    const float startZ = -10.0f, endZ = 140.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty engine. Otherwise the road of the case before would still
        // lie in the same place and the rays could hit it.
        Engine::Reset();
        SceneManager::CreateScene(c.name);
        std::vector<GameObject*> pieces = CourseBuilder::AddRoadSections(startZ, endZ, c.hills);
        Engine::Step(1.0f / 60.0f);
        // This must stop the test on a wrong count, because front() and back() below need a piece
        // to exist.
        ASSERT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(StartOf(pieces.front()), startZ);
        EXPECT_NEAR(EndOf(pieces.back()), endZ, 1e-4f);
        for (size_t i = 0; i < pieces.size(); ++i) {
            GameObject* piece = pieces[i];
            EXPECT_EQ(piece->name(), "Road");
            EXPECT_EQ(piece->layer(), GameLayers::Road);
            const RoadSection* section = piece->GetComponent<RoadSection>();
            // Only inner ends are joined: the first piece is open at its start and the last at its
            // end. A road of one slab is therefore joined at neither.
            EXPECT_EQ(section->joinedAtStart, i > 0);
            EXPECT_EQ(section->joinedAtEnd, i + 1 < pieces.size());
            if (i > 0) {
                EXPECT_NEAR(StartOf(piece), EndOf(pieces[i - 1]), 1e-4f) << "piece " << i;
            }
        }
        // The ground ray finds the surface all along and across the road, at every seam between pieces and
        // between a hill's facets too (Bullet's ray against a long box strays by up to about two hundredths).
        std::vector<float> zs;
        // Sampling stays about half a unit inside both ends of the road, from z -9.45 to just
        // under 139.5, so the outer edges themselves are not probed.
        for (float z = startZ + 0.55f; z < endZ - 0.5f; z += 0.1f)
            zs.push_back(z);
        for (const CourseBuilder::Hill& hill : c.hills) {
            const int facets = RoadSection::Facets(hill.length);
            // The count runs to facets inclusive, so both feet of the hill are probed along with
            // the joints between facets. Each is tried a thousandth before, on and after the
            // joint, where a crack would be missed by the coarse 0.1 steps.
            for (int i = 0; i <= facets; ++i)
                for (float off : {-1e-3f, 0.0f, 1e-3f})
                    zs.push_back(hill.z + hill.length * static_cast<float>(i) / static_cast<float>(facets) +
                                 off);
        }
        for (float z : zs)
            for (float x : {-4.2f, 0.0f, 4.2f}) {
                const float expected = CourseBuilder::SurfaceAt(c.hills, z);
                const float found = GroundAt(x, z);
                // The expected height comes from the list of hills and the found one from the
                // physics ray, so this ties the two together. The first miss ends the test, since
                // one gap would otherwise repeat for many samples.
                ASSERT_NEAR(found, expected, 0.03f) << "x " << x << ", z " << z;
            }
    }
}

TEST_F(HillRoadTest, TheDressingLiesOnTheCurveAndItsLaneMarksRunOnAcrossTheSeams) {
    // The first hill ends at 30 + 40 = 70, exactly where the second begins, so the marks also have
    // to cross a seam between two hills.
    const Hills hills = {{30.0f, 40.0f, 3.0f}, {70.0f, 24.0f, 2.0f}};
    std::vector<GameObject*> pieces = CourseBuilder::AddRoadSections(-10.0f, 160.0f, hills);
    WorldLook::Build(Color(0.55f, 0.78f, 0.96f), Color(0.36f, 0.38f, 0.45f));
    const float half = CourseBuilder::RoadWidth * 0.5f;
    // With three equal lanes, the inner borders lie a sixth of the road's width to either side of
    // the centre.
    const float laneX = CourseBuilder::RoadWidth / 6.0f;
    std::vector<std::pair<float, float>> dashes; // world z extents of the lane marks right of the centre
    for (GameObject* piece : pieces) {
        const RoadSection* section = piece->GetComponent<RoadSection>();
        Transform* dressing = piece->transform()->Find("RoadDressing");
        ASSERT_NE(dressing, nullptr) << "at " << StartOf(piece);
        bool wall = false;
        for (Transform* stretch : dressing->children()) {
            // Vertices are taken as local to the piece: their z goes straight to the section's
            // SurfaceAt, and the piece's start is added only where world z is needed.
            const auto& vertices = stretch->GetComponent<MeshFilter>()->sharedMesh()->vertices();
            for (size_t v = 0; v < vertices.size(); ++v) {
                const Vector3 p = vertices[v];
                const float surface = section->SurfaceAt(p.z);
                // The distance from the centre line sorts the vertices into three bands: paint on
                // the road, the kerb, and the kerb's outer face. Changing the kerb's shape means
                // checking these borders too.
                if (std::fabs(p.x) < half - 0.1f) {
                    ASSERT_NEAR(p.y, surface + RoadDressing::PaintLift, 1e-4f) << "paint at z " << p.z;
                } else if (std::fabs(p.x) < half + RoadDressing::KerbWidth - 1e-4f) {
                    ASSERT_NEAR(p.y - surface, 0.0f, 0.33f) << "a kerb at z " << p.z;
                } else {
                    // The outer face of a kerb; on a hill the wall under it reaches below the ground.
                    ASSERT_LE(p.y - surface, 0.08f + 1e-4f);
                    // One vertex below the ground depth is enough to count as a wall, and the flag
                    // gathers over all stretches of the piece.
                    wall = wall || p.y < -WorldLook::GroundDepth;
                }
            }
            // The rectangles of paint are four vertices each: the lane marks right of the centre line.
            for (size_t v = 0; v + 3 < vertices.size(); v += 4) {
                // The loop also walks over kerb vertices in fours. The first vertex of each four
                // decides by its x whether it belongs to the right-hand lane mark.
                if (std::fabs(vertices[v].x - laneX) > 0.2f || std::fabs(vertices[v].x) >= half) continue;
                float z0 = vertices[v].z, z1 = z0;
                // The lowest and highest z of the four corners are taken, so the order in which a
                // rectangle lists its corners does not matter.
                for (size_t k = v; k < v + 4; ++k) {
                    z0 = std::min(z0, vertices[k].z);
                    z1 = std::max(z1, vertices[k].z);
                }
                // In world z, a mark cut by a seam becomes two extents that touch, and the sweep
                // below sees no gap between them.
                dashes.emplace_back(StartOf(piece) + z0, StartOf(piece) + z1);
            }
        }
        EXPECT_EQ(wall, section->height > 0.0f)
            << "walls under the kerbs of a hill only, at " << StartOf(piece);
    }
    // The sweep needs the marks by rising start, and they were gathered piece by piece and mesh by
    // mesh.
    std::sort(dashes.begin(), dashes.end());
    ASSERT_FALSE(dashes.empty());
    float reached = dashes.front().second;
    for (const auto& [z0, z1] : dashes) {
        EXPECT_LE(z0 - reached, RoadDressing::DashGap + 1e-3f)
            << "no lane mark from " << reached << " to " << z0;
        // The furthest end so far is kept, so a short mark inside a longer one cannot pull it
        // back. After 0 to 3 and 1 to 2, a mark starting at 5 leaves a gap of 2, not 3.
        reached = std::max(reached, z1);
    }
    // The sweep alone would accept a few marks bunched together, so the first must begin before z
    // 0 and the last must reach beyond 150 on a road from -10 to 160.
    EXPECT_LT(dashes.front().first, 0.0f);
    EXPECT_GT(reached, 150.0f);
}

namespace {
class HillRunTest : public CourseWorld {
protected:
    void BuildHill(const CourseBuilder::Hill& hill) {
        // Set before BuildWorld, because the lambda below captures this and reads the member when
        // it runs, not when it is written.
        _hills = {hill};
        Options options;
        options.remoteController = true;
        options.extra = [this] { CourseBuilder::AddRoadSections(-10.0f, 200.0f, _hills); };
        BuildWorld(options);
        Step();
    }
    Hills _hills;
};
} // namespace

TEST_F(HillRunTest, ARunnerCrossesAHillOnItsProfileAndComesBackToRoadHeight) {
    const CourseBuilder::Hill hill{20.0f, 40.0f, 3.0f};
    BuildHill(hill);
    FillStack(20);
    // Counted before the run starts, so the comparison at the end shows any shell lost on the
    // hill.
    const int shells = ShellCount();
    StartRun();
    // lastY starts at the runner's present height, so the first sample is not taken for a jump up
    // from zero.
    float highest = 0.0f, lastY = RunnerPosition().y, biggestStep = 0.0f, farthestOff = 0.0f;
    float shadowOff = 0.0f;
    // The condition also does the measuring: each call updates the extremes before it answers
    // whether the run is over. The limits are judged afterwards, once for the whole crossing.
    ASSERT_TRUE(RunUntil([&] {
        const Vector3 p = RunnerPosition();
        const float surface = CourseBuilder::SurfaceAt(_hills, p.z);
        highest = std::max(highest, p.y);
        biggestStep = std::max(biggestStep, std::fabs(p.y - lastY));
        farthestOff = std::max(farthestOff, std::fabs(p.y - surface));
        lastY = p.y;
        if (const BlobShadow* shadow = runner()->GetComponent<BlobShadow>())
            shadowOff = std::max(shadowOff, std::fabs(shadow->disc()->position().y - surface));
        // The hill ends at 20 + 40 = 60, so the run goes on to z 75 and the runner has level road
        // on which to settle before the last height check.
        return p.z > hill.z + hill.length + 15.0f;
    }));
    EXPECT_NEAR(highest, hill.height, 0.05f) << "over the crest";
    // At 8.2 units a second the steepest stretch climbs about 0.04 a frame: anything bigger is a step.
    EXPECT_LT(biggestStep, 0.06f);
    EXPECT_LT(farthestOff, 0.2f) << "the runner keeps to the surface";
    EXPECT_NEAR(RunnerPosition().y, 0.0f, 1e-3f) << "back at road height";
    EXPECT_EQ(PlayerController::PlayerState, States::Run);
    EXPECT_EQ(ShellCount(), shells) << "the stack rides over whole";
    EXPECT_LT(shadowOff, 0.05f) << "the contact shadow keeps to the surface";
}

namespace {
// A level built from its file's text the way a level scene is, on a fresh record.
class HillLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "shellstack-hills-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // buffer, and _dir can be set only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        ResetGameProcess();
        Application::SetPersistentDataPath(_dir);
        RegisterContent();
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, so leftovers in
        // the temporary directory do not fail a test.
        std::filesystem::remove_all(_dir, ec);
    }
    void Build(const std::string& text) {
        std::string error;
        std::optional<LevelDescription> level = LevelFile::Parse("level_07.json", text, error);
        ASSERT_TRUE(level.has_value()) << error;
        // The description is copied into the lambda, because level is local to this method while
        // the scene keeps the builder.
        SceneManager::AddScene("Hill Level",
                               [description = *level](Scene&) { LevelFile::Build(description); });
        SceneManager::LoadScene("Hill Level");
        Engine::Step(1.0f / 60.0f);
        Engine::Step(1.0f / 60.0f);
    }
    std::filesystem::path _dir;
};
} // namespace

TEST_F(HillLevelTest, TheLevelsRoadRunsThroughItsHillsAndItsPickupsSitOnTheSurface) {
    // The file lists the hill at 120 before the one at 60, with an obstacle between them, so the
    // road has to come out in order of z and not in the order of the list.
    Build(R"({"level": 7, "length": 200,
              "groups": [{"z": 30}, {"x": 1.8, "z": 70, "count": 4}, {"z": 131}],
              "coins": [{"x": -1.8, "z": 62, "count": 8}, {"z": 125, "count": 1}],
              "elements": [{"kind": "Hill", "z": 120, "Length": 24, "Height": 2},
                           {"kind": "Obstacle", "z": 110},
                           {"kind": "Hill", "z": 60, "Length": 40, "Height": 3}]})");
    const Hills hills = {{60.0f, 40.0f, 3.0f}, {120.0f, 24.0f, 2.0f}};

    std::vector<GameObject*> pieces;
    for (RoadSection* section : FindObjectsOfType<RoadSection>())
        pieces.push_back(section->gameObject());
    // Sorted by start, because the checks below compare neighbours and no order is assumed of the
    // search.
    std::sort(pieces.begin(), pieces.end(),
              [](GameObject* a, GameObject* b) { return StartOf(a) < StartOf(b); });
    // The pieces run from -10 to 60, 100, 120, 144 and 200. A wrong count stops here, before
    // pieces 1 and 3 are read as the hills.
    ASSERT_EQ(pieces.size(), 5u) << "slab, hill, slab, hill, slab";
    EXPECT_EQ(StartOf(pieces.front()), -10.0f);
    EXPECT_NEAR(EndOf(pieces.back()), 200.0f, 1e-3f) << "the road ends at the finish wall";
    for (size_t i = 1; i < pieces.size(); ++i)
        EXPECT_NEAR(StartOf(pieces[i]), EndOf(pieces[i - 1]), 1e-4f);
    EXPECT_EQ(StartOf(pieces[1]), 60.0f);
    EXPECT_EQ(pieces[1]->GetComponent<RoadSection>()->height, 3.0f);
    EXPECT_EQ(StartOf(pieces[3]), 120.0f);
    EXPECT_EQ(pieces[3]->GetComponent<RoadSection>()->height, 2.0f);

    std::vector<CollectableGroupController*> groups = FindObjectsOfType<CollectableGroupController>();
    // One group stands on level road at 30, one on the first hill at 70 and one on the second at
    // 131.
    ASSERT_EQ(groups.size(), 3u);
    for (CollectableGroupController* group : groups) {
        const Vector3 p = group->transform()->position();
        EXPECT_NEAR(p.y, CourseBuilder::SurfaceAt(hills, p.z), 1e-4f) << "a group at z " << p.z;
    }
    std::vector<MoneyCollectable*> coins = FindObjectsOfType<MoneyCollectable>();
    ASSERT_EQ(coins.size(), 9u);
    float highest = 0.0f;
    for (MoneyCollectable* coin : coins) {
        const Vector3 p = coin->transform()->position();
        // A coin's origin floats 0.6 above the surface under it, so that much is taken off before
        // comparing.
        EXPECT_NEAR(p.y - 0.6f, CourseBuilder::SurfaceAt(hills, p.z), 1e-4f) << "a coin at z " << p.z;
        highest = std::max(highest, p.y);
    }
    // On level road a coin would reach only 0.6, and the single coin on the second hill at most 2
    // + 0.6 = 2.6. Only the row on the first hill can pass 3.
    EXPECT_GT(highest, 3.0f) << "the row over the crest climbs with it";
}
