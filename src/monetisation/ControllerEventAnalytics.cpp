/*
 * Lets one instance start the analytics service and forward ad impressions to it. Awake picks that
 * instance and subscribes it to the ads service, Start makes its object outlive scene loads, and
 * the destructor takes the subscription back. A duplicate leaves Awake before it subscribes, so it
 * has nothing to remove later.
 */
#include "monetisation/ControllerEventAnalytics.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/services/Services.h"

#include <string>

ControllerEventAnalytics::~ControllerEventAnalytics() {
    if (_subscribed) Services::Ads().RemoveListener(this);
}

void ControllerEventAnalytics::Awake() {
    if (_instance) {
        gameObject()->SetActive(false);
        Destroy(gameObject());
        return;
    }
    _instance = this;
    EventAnalyticsService& service = Services::EventAnalytics();
    // The callback captures the service and not this, so it does not depend on the component still
    // being there when the answer comes.
    service.CheckAndFixDependencies([&service](EventAnalyticsService::DependencyStatus status) {
        // May arrive on another thread: only the service is touched here.
        service.SetAnalyticsCollectionEnabled(true);
        if (status == EventAnalyticsService::DependencyStatus::Available)
            service.DefaultInstance();
        else
            Debug::LogError(std::string("Could not resolve all event-analytics dependencies: ") +
                            EventAnalyticsService::DependencyStatusName(status));
    });
    Services::Ads().AddListener(this);
    _subscribed = true;
}

void ControllerEventAnalytics::Start() {
    // Kept from its first frame, not while its scene wakes (moving it then would skip the next object).
    if (_instance.Get() == this) DontDestroyOnLoad(gameObject());
}

void ControllerEventAnalytics::OnImpression(const AdImpression* impression) {
    if (!impression) return;
    // An impression without a revenue figure is still reported, with a value of 0.0.
    const AnalyticsParameters parameters = {
        {"ad_platform", Services::Ads().PlatformName()}, {"ad_source", impression->adNetwork},
        {"ad_unit_name", impression->instanceName},      {"ad_format", impression->adUnit},
        {"value", impression->revenue.value_or(0.0)},    {"currency", std::string("USD")},
    };
    Services::EventAnalytics().LogEvent("ad_impression", parameters);
    Services::EventAnalytics().LogEvent("custom_ad_impression", parameters);
}
