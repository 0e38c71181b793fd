// A finish-strip tile lights up once the runner has scored it, and only that tile: the tiles share their
// materials, so lighting one must not recolour the rest. Two tiles copied from the strip's tile.
#include "finale/MultiplierTileLight.h"

#include "content/FinishWallBuilder.h"
#include "core/GameLayers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"

#include <gtest/gtest.h>

namespace {
// Places two copies of the strip's floor tile in an empty scene, scores one and compares both
// afterwards. The tile's light reacts to the layer of its FinishGround child, so no runner or wall
// is needed. The second tile is the control: it shares the first one's materials and would change
// colour too if lighting altered the shared material.
class MultiplierTileLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _passed =
            Instantiate(FinishWallBuilder::FloorTile(), Vector3(0.0f, 0.0f, 0.0f), QuaternionIdentity());
        _ahead =
            Instantiate(FinishWallBuilder::FloorTile(), Vector3(0.0f, 0.0f, 13.0f), QuaternionIdentity());
        // Lets both tiles start up before the reference colour is read.
        Step(2);
        _floorBefore = Floor(_ahead);
    }
    void TearDown() override { Engine::Reset(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    static Color Floor(GameObject* tile) {
        // Reads the shared material on purpose: a change made to it would show on the other tile
        // as well.
        return tile->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    }
    // What the runner does when it scores a tile.
    static void Score(GameObject* tile) {
        // The layer change is the whole signal; nothing calls the light directly.
        tile->transform()->Find("FinishGround")->gameObject()->SetLayer(GameLayers::Default);
    }

    GameObject* _passed = nullptr;
    GameObject* _ahead = nullptr;
    Color _floorBefore;
};

// Compares red, green and blue within a small tolerance and leaves alpha out.
void ExpectColour(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
}
} // namespace

TEST_F(MultiplierTileLightTest, AScoredTileLightsUpAndTheTileAheadStaysAsItWas) {
    // Half a second unscored shows that time alone does not light a tile.
    Step(30);
    EXPECT_FALSE(_passed->GetComponent<MultiplierTileLight>()->lit()) << "nothing before the runner passes";
    ExpectColour(Floor(_passed), _floorBefore);

    Score(_passed);
    // Runs the whole fade, then 25 more frames, about 0.4 s, so that the labels' pop is back at
    // scale 1 when it is checked.
    Step(static_cast<int>(MultiplierTileLight::Seconds * 60.0f) + 25);
    EXPECT_TRUE(_passed->GetComponent<MultiplierTileLight>()->lit());
    ExpectColour(Floor(_passed), MultiplierTileLight::LitFloor);
    for (TextMesh* label : _passed->GetComponentsInChildren<TextMesh>()) {
        ExpectColour(label->color(), MultiplierTileLight::LitLabel);
        EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f) << "the labels' pop has settled";
    }

    EXPECT_FALSE(_ahead->GetComponent<MultiplierTileLight>()->lit());
    ExpectColour(Floor(_ahead), _floorBefore);
    for (TextMesh* label : _ahead->GetComponentsInChildren<TextMesh>())
        EXPECT_NE(label->color().b, MultiplierTileLight::LitLabel.b) << "its labels keep their colour";
}
