#pragma once
// A tiny world for tween tests: an empty live scene, frames of a quarter second (exact in binary, so
// elapsed times add up without rounding), and small targets with a colour and a fill amount.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>
#include <string>

// Anything with color()/SetColor() can be faded; these stand in for a material and a UI image.
class Tinted : public Object {
public:
    Color color() const { return _color; }
    void SetColor(Color c) {
        _color = c;
        writes++;
    }
    int writes = 0;

private:
    Color _color{1, 1, 1, 1};
};

class Meter : public Object {
public:
    float fillAmount() const { return _fill; }
    void SetFillAmount(float v) { _fill = v; }

private:
    float _fill = 0.0f;
};

class TweenTest : public ::testing::Test {
protected:
    static constexpr float Frame = 0.25f;

    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int count, float frame = Frame) {
        for (int i = 0; i < count; ++i)
            Engine::Step(frame);
    }
    static Transform* NewTransform(const std::string& name = "Target", Transform* parent = nullptr) {
        return GameObject::New(name, parent)->transform();
    }
};
