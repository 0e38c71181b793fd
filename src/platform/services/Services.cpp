/*
 * Hands out one shared object per outside service. All of it hangs off a single State that the
 * first call builds, holding the local implementations by value next to pointers to installed
 * replacements. A getter for a replaceable service looks at its pointer on every call and falls
 * back to the local object when it is null, so a change takes effect at the next call. Attribution
 * and review have no such pointer and always answer locally.
 */
#include "platform/services/Services.h"

#include "platform/ProcessReset.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAppEvents.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalEventAnalytics.h"
#include "platform/services/LocalGameAnalytics.h"
#include "platform/services/LocalReview.h"

namespace {
struct State {
    LocalAnalytics analytics;
    LocalGameAnalytics gameAnalytics;
    LocalAds ads;
    LocalAppEvents appEvents;
    LocalEventAnalytics eventAnalytics;
    LocalAttribution attribution;
    LocalReview review;
    // Borrowed, not owned: nothing here deletes an installed service, so whoever installs one must
    // keep it alive until it is replaced or Reset runs.
    AnalyticsService* installedAnalytics = nullptr;
    GameAnalyticsService* installedGameAnalytics = nullptr;
    AdsService* installedAds = nullptr;
    AppEventService* installedAppEvents = nullptr;
    EventAnalyticsService* installedEventAnalytics = nullptr;
};

// Building on first use lets other static initialisers call in before this file's own statics have
// run.
State& state() {
    static State& s = *new State; // never destroyed: components may report while the process exits
    return s;
}
} // namespace

AnalyticsService& Services::Analytics() {
    State& s = state();
    return s.installedAnalytics ? *s.installedAnalytics : s.analytics;
}
GameAnalyticsService& Services::GameAnalytics() {
    State& s = state();
    return s.installedGameAnalytics ? *s.installedGameAnalytics : s.gameAnalytics;
}
AdsService& Services::Ads() {
    State& s = state();
    return s.installedAds ? *s.installedAds : s.ads;
}

AppEventService& Services::AppEvents() {
    State& s = state();
    return s.installedAppEvents ? *s.installedAppEvents : s.appEvents;
}
EventAnalyticsService& Services::EventAnalytics() {
    State& s = state();
    return s.installedEventAnalytics ? *s.installedEventAnalytics : s.eventAnalytics;
}

// A reference taken from Analytics() earlier still points at the former service; only later calls
// see the new one.
void Services::SetAnalytics(AnalyticsService* service) {
    state().installedAnalytics = service;
}
void Services::SetGameAnalytics(GameAnalyticsService* service) {
    state().installedGameAnalytics = service;
}
void Services::SetAds(AdsService* service) {
    state().installedAds = service;
}

void Services::SetAppEvents(AppEventService* service) {
    state().installedAppEvents = service;
}
void Services::SetEventAnalytics(EventAnalyticsService* service) {
    state().installedEventAnalytics = service;
}

AttributionService& Services::Attribution() {
    return state().attribution;
}
ReviewService& Services::Review() {
    return state().review;
}
LocalAttribution& Services::LocalAttributionService() {
    return state().attribution;
}
LocalReview& Services::LocalReviewService() {
    return state().review;
}

LocalAnalytics& Services::LocalAnalyticsService() {
    return state().analytics;
}
LocalGameAnalytics& Services::LocalGameAnalyticsService() {
    return state().gameAnalytics;
}
LocalAds& Services::LocalAdsService() {
    return state().ads;
}
// Reaches the local analytics' configuration even while another analytics service is installed.
RemoteConfig& Services::RemoteConfiguration() {
    return state().analytics.remoteConfig();
}

// The pointers go first, so the getters already answer with the local objects while those are
// being cleared.
void Services::Reset() {
    State& s = state();
    s.installedAnalytics = nullptr;
    s.installedGameAnalytics = nullptr;
    s.installedAds = nullptr;
    s.installedAppEvents = nullptr;
    s.installedEventAnalytics = nullptr;
    // This also drops an explicit source file and directly set values, so set them again after a
    // reset.
    s.analytics.remoteConfig().Reset();
    s.gameAnalytics.Reset();
    s.ads.Reset();
    s.attribution.Reset();
    s.review.Reset();
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::Services, "Services", [] { Services::Reset(); });
} // namespace
