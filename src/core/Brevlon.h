#pragma once
// The studio's small shared helpers: the delayed action, one-coordinate position setters, a smooth
// look-at and the short number format of money and price labels.
#include "platform/Routine.h"

#include <functional>
#include <map>
#include <string>

class Transform;

namespace BrevlonStudio {

class Brevlon {
public:
    Brevlon() = delete;

    // Which position a setter changes: the world position or the local one.
    enum class Space { World = 0, Self = 1 };

    // A routine for the caller to start on one of its own components (StartRoutine): waits delayTime
    // seconds of scaled game time (standing still while the time scale is 0; even 0 s resumes no earlier
    // than the next frame), then calls action if it is set. It dies with its owner, so the action never
    // runs after the owner's object was deactivated or destroyed.
    static Routine WaitAndAction(float delayTime, std::function<void()> action);

    // Set one coordinate of the position, keeping the other two.
    static void SetX_Pos(Transform* transform, float value, Space spaceSelforWorld = Space::World);
    static void SetY_Pos(Transform* transform, float value, Space spaceSelforWorld = Space::World);
    static void SetZ_Pos(Transform* transform, float value, Space spaceSelforWorld = Space::World);

    // Turns transform towards target's position by at most smoothness degrees.
    static void LookAtSmoothly(Transform* transform, const Transform* target, float smoothness);

    class AbbrevationUtility {
    public:
        AbbrevationUtility() = delete;

        // Thresholds and their suffixes, in ascending order.
        static const std::map<float, std::string> abbrevations;

        // Below 1000 in size: the number rounded to a whole number ("999", "1000" for 999.6). Otherwise
        // the number divided by the largest threshold it reaches, with one decimal, and the suffix
        // ("1.5K", "2.5M", "-1.5K", "1000.0K" for 999999). Halves round away from zero. The decimal
        // separator is the user's (NumberLocale::DecimalSeparator()), never the program's global locale.
        static std::string AbbreviateNumber(float number);
    };
};

} // namespace BrevlonStudio

// Game code names the helpers Brevlon::... without the namespace.
using BrevlonStudio::Brevlon;
