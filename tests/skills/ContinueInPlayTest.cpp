// The continue offer in a real level scene (the built-in course): on level 5 (continue due with the defaults) the runner's stack
// runs out on the end-game strip, the runner is held, the offer opens, and claiming it by a rewarded ad
// brings the bonus stack and the run goes on to the win; no second continue opens.
#include "content/Content.h"
#include "core/EventManager.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "skills/PopupManager.h"
#include "skills/SkillManager.h"
#include "skills/SkillSettings.h"
#include "tests/monetisation/AdWorld.h"

#include <fstream>

namespace {
class ContinueInPlayTest : public AdWorld {
protected:
    static PopupManager* OpenPopup() {
        PopupManager* p = FindObjectOfType<PopupManager>();
        return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
    }
    static Button* ButtonNamed(const GameObject* root, const std::string& name) {
        for (Button* b : root->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};
} // namespace

TEST_F(ContinueInPlayTest, ClaimingTheContinueOnTheStripRunsOnToTheWin) {
    std::ofstream(Application::persistentDataPath() / "Persist Brevlon")
        << R"({"CurrentLevel":5,"LevelCounter":5})";
    RegisterContent();
    UseBuiltInCourse(true); // its straight road and strip, whatever the level files hold
    SceneManager::LoadScene(0);
    Step(6);
    PopupManager* levelStart = OpenPopup();
    ASSERT_NE(levelStart, nullptr);
    ASSERT_TRUE(ButtonNamed(levelStart->gameObject(), "NoThanksButton")->Press());
    Step(2);
    input.Tap({540.0f, 500.0f});
    Step(2);
    ASSERT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Run);

    int continueOffers = 0;
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } counter{&continueOffers};
    EventManager::OnContinueOffer.Subscribe<&Counter::Count>(&counter);
    PopupManager* offer = nullptr;
    for (int frame = 0; frame < 60 * 90 && !offer; ++frame) {
        Step();
        offer = OpenPopup();
    }
    ASSERT_NE(offer, nullptr) << "the stack never ran out on the strip";
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Hold);
    EXPECT_EQ(offer->currentSkillSettings()->SkillType, SkillSettings::SkillTypes::EndGameContinueBonusStack);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    ASSERT_TRUE(ButtonNamed(offer->gameObject(), "ClaimButton")->Press());
    Step(3);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::OnFinishWall);
    EXPECT_TRUE(SkillManager::Instance()->ShouldGameFinish);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    for (int frame = 0;
         frame < 60 * 120 && PlayerController::PlayerState != PlayerController::PlayerStates::Finish; ++frame)
        Step();
    EventManager::OnContinueOffer.Unsubscribe<&Counter::Count>(&counter);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Finish);
    EXPECT_EQ(continueOffers, 1) << "no second continue in the level";
}
