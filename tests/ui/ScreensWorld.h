#pragma once
// A tiny level with the game's two screens on it: the offers' world (runner, GameManager, AdManager over
// the local ad network, the skill canvas) plus EconomyManager, IncrementalManager, the HUD canvas and the
// level-end canvas, built in the order a level scene builds them.
//
//   class MyTest : public ScreensWorld {};
//   TEST_F(MyTest, Something) {
//       data().Money = 950;
//       BuildScreens(2);           // level 2; Start has run
//       EXPECT_EQ(hud()->_playerMoney->text(), "950");
//   }
#include "content/HudCanvasBuilder.h"
#include "content/LevelEndCanvasBuilder.h"
#include "core/EconomyManager.h"
#include "skills/IncrementalManager.h"
#include "tests/skills/SkillWorld.h"
#include "ui/EndGameUIManager.h"
#include "ui/InGameUIManager.h"

#include <string_view>

class ScreensWorld : public SkillWorld {
protected:
    void SetUp() override {
        SkillWorld::SetUp();
        LevelEndCanvasBuilder::Register();
    }

    void BuildScreens(int level, std::function<void()> extra = nullptr) {
        BuildLevel(level, [extra] {
            GameObject::New("EconomyManager")->AddComponent<EconomyManager>();
            GameObject::New("IncrementalManager")->AddComponent<IncrementalManager>();
            HudCanvasBuilder::Build();
            LevelEndCanvasBuilder::Build();
            if (extra) extra();
        });
    }

    static InGameUIManager* hud() { return FindObjectOfType<InGameUIManager>(); }
    static EndGameUIManager* screen() { return FindObjectOfType<EndGameUIManager>(); }
    static EconomyManager* economy() { return EconomyManager::Instance(); }
    // An object of the level-end canvas by its name (inactive ones too).
    static GameObject* EndObject(std::string_view name) {
        for (Transform* t : screen()->gameObject()->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    static bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
    // Telemetry lines of one service and event, in order.
    static std::vector<nlohmann::json> Lines(std::string_view service, std::string_view event) {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["service"] == service && line["event"] == event) out.push_back(line);
        return out;
    }
    static size_t LevelsCompleted() { return Lines("analytics", "level_completed").size(); }
};
