/*
 * Gives every test a new engine with one empty scene, a 1080 by 1920 screen and scripted fingers.
 * A test makes a canvas first, then hangs rects, images and buttons below it; a button is built as
 * an image and an image as a rect, so one layout is passed down through all three. Finger calls
 * only set up the input, and stepping the engine lets the scene respond to it.
 */
#pragma once
// A tiny user-interface scene for the toolkit's tests: a screen-space canvas at a chosen screen size,
// helpers that place rects, images and buttons on it, and scripted fingers.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {
constexpr float Frame = 1.0f / 60;

// Left as it is, a 100 by 100 box whose centre sits on the centre of its parent.
struct Layout {
    Vector2 anchoredPosition{0.0f};
    Vector2 size{100.0f, 100.0f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};

class UiTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        SceneManager::CreateScene("Test");
        input.Install();
    }
    // A test may have chosen another screen size; putting it back keeps that size from reaching
    // the next test.
    void TearDown() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
    }

    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* canvas = GameObject::New(name)->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    static RectTransform* MakeRect(Component* parent, const std::string& name, const Layout& l = {}) {
        RectTransform* rt = RectTransform::Create(name, parent->transform());
        rt->SetAnchors(l.anchorMin, l.anchorMax);
        rt->SetPivot(l.pivot);
        rt->SetSizeDelta(l.size);
        rt->SetAnchoredPosition(l.anchoredPosition);
        return rt;
    }
    static Image* MakeImage(Component* parent, const std::string& name, const Layout& l = {}) {
        return MakeRect(parent, name, l)->gameObject()->AddComponent<Image>();
    }
    static Button* MakeButton(Component* parent, const std::string& name, const Layout& l = {}) {
        Image* image = MakeImage(parent, name, l);
        return image->gameObject()->AddComponent<Button>();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(Frame);
    }
    // Finger 0 goes down at a, then up at b (each in its own frame).
    void PressRelease(Vector2 a, Vector2 b) {
        input.Press(0, a);
        Step();
        // A drag takes three frames, with the move in its own. Release carries no position, so the
        // finger has to be at b already. With b equal to a, as in Tap, two frames pass.
        if (b != a) {
            input.Move(0, b);
            Step();
        }
        input.Release(0);
        Step();
    }
    void Tap(Vector2 at) { PressRelease(at, at); }

    ScriptedInput input;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
} // namespace uitest
