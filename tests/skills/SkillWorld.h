#pragma once
// The runner's tiny level with the offers around it: the skill catalogue and gift icons registered, an
// AdManager over the local ad network (headless: an ad ends two frames after it starts), a GameManager
// (the first-tap rule) and the skill canvas, built after the runner and SkillManager as a level scene
// builds them.
//
//   class MyTest : public SkillWorld {};
//   TEST_F(MyTest, Something) {
//       BuildLevel(5);          // Start runs: the level-start offer opens
//       Claim();                // the rewarded ad plays and the skill is granted
//   }
#include "content/SkillCanvasBuilder.h"
#include "content/SkillCatalog.h"
#include "core/GameManager.h"
#include "monetisation/AdManager.h"
#include "platform/services/LocalAds.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Telemetry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skills/PopupManager.h"
#include "skills/SkillCanvasManager.h"
#include "tests/player/RunnerWorld.h"

#include <string_view>

class SkillWorld : public RunnerWorld {
protected:
    void SetUp() override {
        RunnerWorld::SetUp();
        SkillCatalog::Register();
    }

    // Loads the level scene at level number `level` and runs its first frames (the offer, if due, opens;
    // the ad network initialises).
    void BuildLevel(int level, std::function<void()> extra = nullptr) {
        data().CurrentLevel = level;
        Options o;
        o.remoteController = true;
        o.road = true;
        o.extra = [extra] {
            GameObject::New("GameManager")->AddComponent<GameManager>();
            GameObject::New("AdManager")->AddComponent<AdManager>();
            if (extra) extra();
            SkillCanvasBuilder::Build();
        };
        BuildWorld(o);
        Step(4);
    }
    static void SetRemote(const std::string& key, nlohmann::json value) {
        Services::RemoteConfiguration().SetValue(key, std::move(value));
    }
    static LocalAds& network() { return Services::LocalAdsService(); }

    SkillCanvasManager* canvas() const { return FindObjectOfType<SkillCanvasManager>(); }
    PopupManager* popup() const { return canvas()->gameObject()->GetComponentInChildren<PopupManager>(true); }
    bool PopupOpen() const { return popup()->gameObject()->activeInHierarchy(); }
    std::string Title() const { return popup()->_skillName->text(); }
    std::string Description() const { return popup()->_description->text(); }
    // A button of the pop-up by its object's name.
    Button* PopupButton(std::string_view name) const {
        for (Button* b : popup()->gameObject()->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    // Presses the claim button and lets the rewarded ad run to its end.
    void Claim() {
        ASSERT_TRUE(PopupButton("ClaimButton")->Press());
        Step(3);
    }
    void Decline() {
        ASSERT_TRUE(PopupButton("NoThanksButton")->Press());
        Step();
    }
    // Analytics custom events of one name, their values.
    static std::vector<nlohmann::json> CustomEvents(std::string_view name) {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["event"] == "custom_event" && line["parameters"]["name"] == name)
                out.push_back(line["parameters"]["values"]);
        return out;
    }
};
