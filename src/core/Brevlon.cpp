/*
 * Gives game code a delayed callback, single-axis moves, a turn limited per call and short number
 * labels. The axis setters share one helper that reads the whole position, replaces one coordinate
 * and writes it back. Labels take two steps: the threshold table picks a divisor and suffix, then
 * the quotient is rounded as decimal text rather than by arithmetic.
 */
#include "core/Brevlon.h"

#include "core/NumberLocale.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace BrevlonStudio {

namespace {
// value with exactly `decimals` digits after the separator. The float's shortest decimal form is rounded,
// halves away from zero, so 0.45 shows as 0.5 and 2.5 as 3, the way a reader of the label expects.
std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Fixed notation of a float fits: the largest has 39 digits, and the shortest form of the
    // tiniest stays under 50 characters.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) return "NaN";
    std::string digits(buffer, end);
    std::string whole = digits, fraction;
    if (size_t dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        fraction = digits.substr(dot + 1);
    }

    // Read before the resize below cuts this digit off. 999.999 with one decimal keeps 9999 and
    // rounds up, the carry makes that 10000, and the split gives 1000.0.
    bool roundUp = fraction.size() > static_cast<size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string kept = whole + fraction;
    if (roundUp) {
        size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
            // Reached with i at 0 only when every kept digit was a 9, so the number grows by one
            // digit.
            if (i == 0) kept.insert(kept.begin(), '1');
        }
    }

    std::string out = kept.substr(0, kept.size() - decimals);
    if (decimals > 0) out += NumberLocale::DecimalSeparator() + kept.substr(kept.size() - decimals);
    // -0.4 with no decimals rounds to 0 and must not show as -0.
    bool allZero = kept.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !allZero) out.insert(out.begin(), '-');
    return out;
}

Vector3 WithCoordinate(Vector3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

void SetCoordinate(Transform* transform, int axis, float value, Brevlon::Space space) {
    if (space == Brevlon::Space::World)
        transform->SetPosition(WithCoordinate(transform->position(), axis, value));
    else
        transform->SetLocalPosition(WithCoordinate(transform->localPosition(), axis, value));
}
} // namespace

// action is taken by value so the coroutine's frame owns it through the wait.
Routine Brevlon::WaitAndAction(float delayTime, std::function<void()> action) {
    co_await WaitForSeconds{delayTime};
    if (action) action();
}

void Brevlon::SetX_Pos(Transform* transform, float value, Space spaceSelforWorld) {
    SetCoordinate(transform, 0, value, spaceSelforWorld);
}
void Brevlon::SetY_Pos(Transform* transform, float value, Space spaceSelforWorld) {
    SetCoordinate(transform, 1, value, spaceSelforWorld);
}
void Brevlon::SetZ_Pos(Transform* transform, float value, Space spaceSelforWorld) {
    SetCoordinate(transform, 2, value, spaceSelforWorld);
}

void Brevlon::LookAtSmoothly(Transform* transform, const Transform* target, float smoothness) {
    Quaternion look = Mathf::LookRotation(target->position() - transform->position());
    transform->SetRotation(Mathf::RotateTowards(transform->rotation(), look, smoothness));
}

const std::map<float, std::string> Brevlon::AbbrevationUtility::abbrevations = {
    {1000.0f, "K"},
    {1000000.0f, "M"},
    {1e9f, "B"},
    {1e12f, "T"},
};

std::string Brevlon::AbbrevationUtility::AbbreviateNumber(float number) {
    // Largest threshold first, so 2500000 stops at M, not K. NaN passes no test and falls through
    // to the plain format.
    for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it)
        if (std::fabs(number) >= it->first) return FormatFixed(number / it->first, 1) + it->second;
    return FormatFixed(number, 0);
}

} // namespace BrevlonStudio
