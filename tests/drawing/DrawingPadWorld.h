#pragma once
// A drawing pad on a screen canvas (the reference 1080 x 1920 screen, so a canvas unit is a pixel) with
// a strip template, driven by a scripted finger:
//
//   class MyTest : public DrawingPadWorld {};
//   TEST_F(MyTest, Something) {
//       BuildPad();
//       Stroke({{540, 900}, {640, 900}});   // press, move through the points, release
//       EXPECT_EQ(strokes.size(), 1u);
//   }
#include "core/CoreFixture.h"
#include "drawing/CanvasLine.h"
#include "drawing/MeshDrawCanvas.h"
#include "drawing/MeshMaker.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/graphics/Mesh.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <initializer_list>
#include <vector>

class DrawingPadWorld : public CoreFixture {
protected:
    struct StrokeSeen {
        Ref<MeshMaker> maker;
        Ref<CanvasLine> line;
    };

    // The pad fills the middle of the screen; its pivot (the origin of converted coordinates) is the
    // screen's centre, (540, 960). extra runs inside the scene builder.
    MeshDrawCanvas* BuildPad(std::function<void(MeshDrawCanvas*)> extra = nullptr) {
        Screen::SetSize(1080, 1920);
        static Prefab strip("Test Stroke");
        if (strip.root()->GetComponent<MeshMaker>() == nullptr) {
            auto* maker = strip.root()->AddComponent<MeshMaker>();
            maker->size = Vector2(0.05f, 0.05f);
            maker->upside = Vector3(0.0f, 1.0f, 0.0f);
        }
        MeshDrawCanvas* built = nullptr;
        SceneManager::AddScene("Pad", [&](Scene&) {
            auto* canvas = GameObject::New("Canvas")->AddComponent<Canvas>();
            RectTransform* area = RectTransform::Create("Pad", canvas->rectTransform()->transform());
            area->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
            area->SetSizeDelta({0.0f, 0.0f});
            area->SetPivot({0.5f, 0.5f});
            area->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0.2f});
            built = area->gameObject()->AddComponent<MeshDrawCanvas>();
            built->meshMakerObject = strip.root();
            built->startCallback.AddListener([this](MeshMaker* m, CanvasLine* l) {
                started.push_back({m, l});
            });
            built->finishCallback.AddListener([this](MeshMaker* m, CanvasLine* l) {
                finished.push_back({m, l});
            });
            if (extra) extra(built);
        });
        SceneManager::LoadScene("Pad");
        SceneManager::ProcessPendingLoads();
        Step();
        _pad = built;
        return built;
    }

    // Presses at the first point, moves through the others a frame apart, and lifts.
    void Stroke(std::initializer_list<Vector2> points) {
        auto it = points.begin();
        input.Press(0, *it);
        Step();
        for (++it; it != points.end(); ++it) {
            input.Move(0, *it);
            Step();
        }
        input.Release(0);
        Step();
    }

    MeshDrawCanvas* pad() const { return _pad; }

    std::vector<StrokeSeen> started;
    std::vector<StrokeSeen> finished;

private:
    MeshDrawCanvas* _pad = nullptr;
};
