/*
 * Turns a completed level into at most two milestone reports and one attribution event. Enabling
 * the component hands GameManager the address of the static LogCompletedEvents and disabling takes
 * it back, so the reporting uses no instance state. The level is read from PersistData when the
 * call arrives, and two separate lists then decide which services hear of it.
 */
#include "monetisation/AttributionController.h"

#include "core/GameManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array ReportedLevels = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150};
constexpr std::array AttributedLevels = {10, 20, 30, 40, 50};
} // namespace

bool AttributionController::IsReportedLevel(int level) {
    return std::find(ReportedLevels.begin(), ReportedLevels.end(), level) != ReportedLevels.end();
}

bool AttributionController::HasAttribution(int level) {
    return std::find(AttributedLevels.begin(), AttributedLevels.end(), level) != AttributedLevels.end();
}

void AttributionController::OnEnable() {
    GameManager::SetCompletedLevelReport(&AttributionController::LogCompletedEvents);
}

void AttributionController::OnDisable() {
    GameManager::SetCompletedLevelReport(nullptr);
}

void AttributionController::LogCompletedEvents() {
    const int level = PersistData::Instance().CurrentLevel;
    if (IsReportedLevel(level) && !Application::isEditor()) {
        Services::EventAnalytics().LogEvent("level_end", {{"LEVEL_NAME", static_cast<int64_t>(level)}});
        Services::AppEvents().LogAppEvent("Completed Level " + std::to_string(level));
    }
    // Checked apart from the first list: level 5 ends here, while level 10 goes on to look up its
    // token.
    if (!HasAttribution(level)) return;
    const std::string token = Services::Analytics().GetRemoteString(TokenKey(level), "");
    if (token.empty()) {
        Debug::LogWarning("no attribution token is configured for level " + std::to_string(level));
        return;
    }
    Services::Attribution().TrackEvent(token);
}
