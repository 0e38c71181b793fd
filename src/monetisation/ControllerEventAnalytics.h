#pragma once
// Starts the event-analytics service and reports every ad impression to it ("ad_impression" and
// "custom_ad_impression", six parameters each). One instance lives for the whole process, kept across
// scene loads; an instance a later scene brings removes its object at once and reports nothing.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/services/AdsService.h"

class ControllerEventAnalytics : public Behaviour, public AdsListener {
public:
    ControllerEventAnalytics() = default;
    ControllerEventAnalytics(const ControllerEventAnalytics& other) = default;
    ~ControllerEventAnalytics() override;

    // The kept instance, empty before the first one woke.
    static ControllerEventAnalytics* Instance() { return _instance.Get(); }

    void OnImpression(const AdImpression* impression) override;

protected:
    void Awake() override;
    void Start() override;

private:
    static inline Ref<ControllerEventAnalytics> _instance;
    bool _subscribed = false;
};
