#pragma once
// The in-app review service on this machine. A request succeeds unless failRequests is set; each answer
// arrives in a later frame, never inside the call. With a window the launched flow is a small "rate us"
// dialog (five numbered stars and "Not now"); headless it ends at once without an answer. Every request,
// launch and answer is a telemetry line of service "review" (answer: "stars" 1..5, or 0 for not now, or
// "none" headless).
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/services/ReviewService.h"

#include <functional>
#include <vector>

class GameObject;

class LocalReview final : public ReviewService, public FrameSystem {
public:
    static constexpr int Priority = -39;
    static constexpr int DialogSortingOrder = 950;

    struct Settings {
        bool window = false;       // draw the dialog (else the flow ends on its own)
        bool failRequests = false; // every request ends in an error
    };
    Settings& settings() { return _settings; }

    void RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

    // The dialog's root while it is open, else nullptr.
    GameObject* dialog() const;
    // Answers the open dialog as its buttons do (0 = not now).
    void Answer(int stars);

    void OnInput() override;
    void OnReset() override;
    void Reset();

private:
    void Post(std::function<void()> event);
    void BuildDialog();

    Settings _settings;
    int _flows = 0;
    std::vector<std::function<void()>> _events;
    std::function<void()> _launchDone;
    Ref<GameObject> _dialog;
};
