#pragma once
// Reports completed milestone levels: "level_end" to the event analytics and "Completed Level n" to the
// app events at levels 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120 and 150 (not in the
// development editor), and at 10, 20, 30, 40 and 50 an attribution event with that level's token (in the
// editor too). The tokens are configuration: remote values "Attribution_Token_<level>", never logged.
// While it lives, GameManager::NextLevel calls LogCompletedEvents before the level number advances.
#include "platform/Component.h"

#include <string>

class AttributionController : public Behaviour {
public:
    AttributionController() = default;
    AttributionController(const AttributionController& other) = default;

    // Milestone events for PersistData.CurrentLevel, the level just completed.
    static void LogCompletedEvents();
    static bool IsReportedLevel(int level);
    static bool HasAttribution(int level);
    static std::string TokenKey(int level) { return "Attribution_Token_" + std::to_string(level); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
