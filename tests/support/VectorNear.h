#pragma once
// The one near-comparison of vectors for the tests: every component within tolerance of the expected one.
// Failures name the call's expressions and print both vectors.
//   ExpectNear(transform->position(), Vector3(1.0f, 0.0f, 2.0f));          // 1e-4 by default
//   ExpectNear(a, b, 1e-3f, "after the jump");
#include "platform/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

inline ::testing::AssertionResult Vector3Near(const char* actualText, const char* expectedText, const char*,
                                              const Vector3& actual, const Vector3& expected,
                                              float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out.precision(9);
    out << actualText << " is (" << actual.x << ", " << actual.y << ", " << actual.z << "), " << expectedText
        << " is (" << expected.x << ", " << expected.y << ", " << expected.z << "): more than " << tolerance
        << " apart";
    return ::testing::AssertionFailure() << out.str();
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f,
                       std::string_view what = {}) {
    EXPECT_PRED_FORMAT3(Vector3Near, actual, expected, tolerance) << what;
}
