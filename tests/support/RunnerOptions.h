#pragma once
// What a runner test world holds besides the level managers and the runner, with builders for the
// common worlds:
//   BuildWorld(RunnerOptions::WithRoad());                       // a road under the runner at the origin
//   BuildWorld(RunnerOptions::At(Vector3(1.0f, 0.0f, 4.0f)));   // no road, the runner elsewhere
#include "platform/Math.h"

#include <functional>

struct RunnerOptions {
    Vector3 runnerPosition = Vec3::zero;
    // A straight road on the road layer under the runner.
    bool road = false;
    float roadStartZ = -10.0f;
    float roadLength = 120.0f;
    // A RemoteController with the built-in defaults (else the code's fallbacks apply).
    bool remoteController = false;
    // Runs inside the scene builder after the runner: extra course objects for the test.
    std::function<void()> extra = nullptr;

    static RunnerOptions WithRoad(const Vector3& position = Vec3::zero) {
        RunnerOptions options;
        options.road = true;
        options.runnerPosition = position;
        return options;
    }
    static RunnerOptions At(const Vector3& position) {
        RunnerOptions options;
        options.runnerPosition = position;
        return options;
    }
};
