// The count label answers its count: a pop on a rise, a sideways shake on a fall, and always back at
// its resting scale and place when the punch is over, however the changes overlap. A tiny scene: one
// label whose count the test sets.
#include "content/CountLabelFeedback.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

#include <gtest/gtest.h>

namespace {
class CountLabelFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* go = GameObject::New("Label");
        _label = go->transform();
        _label->SetLocalPosition(Rest);
        go->AddComponent<CountLabelFeedback>()->count = [this] { return _count; };
        Step(2);
    }
    void TearDown() override { Engine::Reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // Largest scale and sideways distance over the next frames.
    std::pair<float, float> Watch(int frames) {
        float scale = 0.0f, side = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Step();
            scale = std::max(scale, _label->localScale().x);
            side = std::max(side, std::abs(_label->localPosition().x - Rest.x));
        }
        return {scale, side};
    }
    void ExpectAtRest() {
        EXPECT_FLOAT_EQ(_label->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(_label->localPosition().x, Rest.x);
        EXPECT_FLOAT_EQ(_label->localPosition().y, Rest.y);
    }

    static constexpr Vector3 Rest{0.0f, 4.2f, 0.0f};
    Transform* _label = nullptr;
    int _count = 5;
};
} // namespace

TEST_F(CountLabelFeedbackTest, ARisePopsAndAFallShakesThenBothRest) {
    struct Case {
        const char* name;
        int change;
        bool pops, shakes;
    };
    const Case cases[] = {
        {"rise", +3, true, false}, {"fall", -2, false, true}, {"no change", 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _count += c.change;
        auto [scale, side] = Watch(40);
        EXPECT_EQ(scale > 1.1f, c.pops) << scale;
        EXPECT_EQ(side > 0.1f, c.shakes) << side;
        EXPECT_LE(scale, 1.0f + CountLabelFeedback::PopScale + 1e-4f);
        ExpectAtRest();
    }
}

TEST_F(CountLabelFeedbackTest, ChangesInQuickSuccessionNeverDriftFromRest) {
    for (int i = 0; i < 12; ++i) {
        _count += (i % 3 == 2) ? -1 : 1;
        Step(3); // each change cuts the last punch short
    }
    Watch(40);
    ExpectAtRest();
}
