// The HUD's money coin pops when money comes in, whatever brings it, and always comes back to rest.
#include "ui/MoneyCounterPop.h"

#include "platform/GameObject.h"
#include "tests/ui/ScreensWorld.h"

#include <algorithm>

namespace {

class MoneyCounterPopTest : public ScreensWorld {
protected:
    Transform* Coin() {
        for (Transform* t : hud()->gameObject()->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->GetComponent<MoneyCounterPop>()) return t;
        return nullptr;
    }
    // The largest scale the coin reaches over the next frames.
    float PeakOver(int frames) {
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Step();
            peak = std::max(peak, Coin()->localScale().x);
        }
        return peak;
    }
};

TEST_F(MoneyCounterPopTest, MoneyComingInPopsTheCoinAndSpendingDoesNot) {
    data().Money = 100.0f;
    BuildScreens(2);
    ASSERT_NE(Coin(), nullptr) << "the HUD's money coin does not react";
    Step(2);
    data().Money += 7.0f; // a pickup
    EXPECT_GT(PeakOver(10), 1.1f);
    Step(30);
    EXPECT_FLOAT_EQ(Coin()->localScale().x, 1.0f);

    data().Money -= 50.0f; // a purchase
    EXPECT_FLOAT_EQ(PeakOver(20), 1.0f);
}

TEST_F(MoneyCounterPopTest, PickupsInQuickSuccessionLeaveTheCoinAtRest) {
    BuildScreens(2);
    Step(2);
    for (int i = 0; i < 6; ++i) {
        data().Money += 2.0f;
        Step(3); // faster than one pop lasts
    }
    Step(40);
    EXPECT_FLOAT_EQ(Coin()->localScale().x, 1.0f);
}

} // namespace
