// The drawing demonstrations in the window, driven by mouse events pushed as the window system sends them.
#include "app/DesktopLoop.h"
#include "content/Content.h"
#include "content/DrawingDemoScenes.h"
#include "drawing/CanvasLine.h"
#include "drawing/MeshMaker.h"
#include "drawing/Walker.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Mesh.h"
#include "support/WindowWorld.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

class DrawingPadWindowTest : public WindowWorld {
protected:
    void Open(const char* scene) {
        SceneManager::LoadScene(scene);
        OpenWindow();
        ASSERT_TRUE(Ticks(5));
    }
    // A mouse stroke through window points (pixels from the top-left), a few passes per point.
    void MouseStroke(const std::vector<std::pair<int, int>>& points) {
        PushMouse(SDL_MOUSEBUTTONDOWN, points[0].first, points[0].second);
        ASSERT_TRUE(Ticks(2));
        for (size_t i = 1; i < points.size(); ++i) {
            PushMotion(points[i].first, points[i].second);
            ASSERT_TRUE(Ticks(2));
        }
        PushMouse(SDL_MOUSEBUTTONUP, points.back().first, points.back().second);
        ASSERT_TRUE(Ticks(3));
    }
    static std::vector<MeshMaker*> BuiltStrips() {
        std::vector<MeshMaker*> built;
        for (MeshMaker* m : FindObjectsOfType<MeshMaker>())
            if (m->createdMesh != nullptr && m->createdMesh->vertexCount() > 0) built.push_back(m);
        return built;
    }
};

TEST_F(DrawingPadWindowTest, AMouseStrokeOnThePadBecomesAVisibleLineAndStrip) {
    Open(DrawingDemoScenes::PadScene);
    Bitmap before = _loop->ReadPixels();
    MouseStroke({{150, 600}, {220, 650}, {300, 700}, {380, 680}, {430, 600}});
    Bitmap after = _loop->ReadPixels();
    Keep("drawing-pad-stroke.png");

    ASSERT_EQ(BuiltStrips().size(), 1u);
    EXPECT_GE(BuiltStrips()[0]->positions.size(), 4u);
    std::vector<CanvasLine*> lines = FindObjectsOfType<CanvasLine>();
    ASSERT_EQ(lines.size(), 1u);
    // The picture changed along the stroke: pixels near the stroke's middle differ from before.
    int changed = 0;
    for (int y = 640; y < 720; ++y)
        for (int x = 200; x < 320; ++x) {
            Bitmap::Pixel a = before.At(x, y), b = after.At(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
        }
    EXPECT_GT(changed, 300) << "the stroke left no mark on the screen";
}

TEST_F(DrawingPadWindowTest, AStrokeInTheWalkerSceneWalks) {
    Open(DrawingDemoScenes::WalkerScene);
    MouseStroke({{270, 650}, {270, 720}, {290, 790}, {300, 860}});
    Walker* walker = FindObjectOfType<Walker>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->ml.Get(), nullptr) << "the stroke did not become legs";
    ASSERT_NE(walker->mr.Get(), nullptr);
    const Quaternion before = walker->l.Get()->localRotation();
    ASSERT_TRUE(Ticks(40)); // real time passes in the window: the legs turn, however fast the frames come
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * walker->l.Get()->localRotation())), 1.0f);
    Keep("walker-demo.png");
}

} // namespace
