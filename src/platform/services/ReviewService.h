#pragma once
// The in-app review service: a review flow is requested (it may end in an error), then launched with the
// information the request returned; both answer through their callbacks.
#include <functional>

struct ReviewInfo {
    int flow = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};
