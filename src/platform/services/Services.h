#pragma once
// Where game code reaches the outside services. Each starts as its local implementation; another one can
// be installed (an ad manager, a recording double in a tool) and nullptr puts the local one back.
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEventService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/EventAnalyticsService.h"
#include "platform/services/GameAnalyticsService.h"
#include "platform/services/ReviewService.h"

class LocalAds;
class LocalAnalytics;
class LocalAttribution;
class LocalReview;
class LocalGameAnalytics;
class RemoteConfig;

class Services {
public:
    static AnalyticsService& Analytics();
    static GameAnalyticsService& GameAnalytics();
    static AdsService& Ads();
    static AppEventService& AppEvents();
    static EventAnalyticsService& EventAnalytics();
    static AttributionService& Attribution();
    static ReviewService& Review();

    static void SetAnalytics(AnalyticsService* service);
    static void SetGameAnalytics(GameAnalyticsService* service);
    static void SetAds(AdsService* service);
    static void SetAppEvents(AppEventService* service);
    static void SetEventAnalytics(EventAnalyticsService* service);

    // The local implementations themselves (their settings and counters).
    static LocalAnalytics& LocalAnalyticsService();
    static LocalGameAnalytics& LocalGameAnalyticsService();
    static LocalAds& LocalAdsService();
    static LocalAttribution& LocalAttributionService();
    static LocalReview& LocalReviewService();
    // The local analytics' remote configuration: its source file and directly set values.
    static RemoteConfig& RemoteConfiguration();

    // Local implementations back in place, their state cleared (tests; a new data directory).
    static void Reset();
};
