// The two frame-rate labels: what they read at steady rates, under a slowed clock, and while settling.
#include "core/CoreFixture.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "ui/FPSDisplay.h"
#include "ui/fps.h"

#include <cstdlib>

namespace {

class FrameRateDisplayTest : public CoreFixture {
protected:
    template <class T> T* Build() {
        T* display = nullptr;
        SceneManager::AddScene("Fps", [&](Scene&) {
            GameObject* go = GameObject::New("Fps");
            _text = go->AddComponent<Text>();
            display = go->AddComponent<T>();
        });
        SceneManager::LoadScene("Fps");
        SceneManager::ProcessPendingLoads();
        return display;
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i)
            Engine::Step(seconds);
    }
    Text* _text = nullptr;
};

TEST_F(FrameRateDisplayTest, FPSDisplayReportsTheIntervalsRateAndFrameTime) {
    struct Case {
        float timeScale;
        const char* label;
    };
    for (Case c : {Case{1.0f, "60.00 FPS (16.7 ms)"}, Case{0.5f, "30.00 FPS (33.3 ms)"}}) {
        SCOPED_TRACE(c.timeScale);
        FPSDisplay* display = Build<FPSDisplay>();
        Time::SetTimeScale(c.timeScale);
        Frames(31, 1.0f / 60); // the first frame only starts the display
        EXPECT_EQ(_text->text(), c.label);
        EXPECT_NEAR(display->CurrentFPS(), 60.0f * c.timeScale, 0.01f);
        Reset();
    }
}

TEST_F(FrameRateDisplayTest, TheMedianClimbsByAtMostItsShareOfTheAverage) {
    FPSDisplay* display = Build<FPSDisplay>();
    display->showMedian = true;
    Frames(1, 1.0f / 60);
    float lastMedian = 0.0f;
    for (int interval = 0; interval < 10; ++interval) {
        Frames(30, 1.0f / 60);
        float step = display->FPSMedian() - lastMedian;
        EXPECT_GT(step, 0.0f);
        EXPECT_LE(step, display->FPSAverage() * 0.05f + 1e-4f);
        lastMedian = display->FPSMedian();
    }
    EXPECT_LT(display->FPSMedian(), 60.0f);
    display->ResetMedianAndAverage();
    EXPECT_EQ(display->FPSMedian(), 0.0f);
    EXPECT_EQ(display->FPSAverage(), 0.0f);
}

TEST_F(FrameRateDisplayTest, TheSmoothedCounterStartsHighAndSettles) {
    fps* counter = Build<fps>();
    counter->fpsText = _text;
    Frames(1, 1.0f / 60);
    EXPECT_GT(std::atoi(_text->text().c_str()), 500); // smoothing from 0 s: a huge first reading
    Frames(60, 1.0f / 60);
    // Within a few dozen frames the smoothed time is within a frame rate's rounding of 1/60 s.
    int settled = std::atoi(_text->text().c_str());
    EXPECT_GE(settled, 60);
    EXPECT_LE(settled, 61);
}

} // namespace
