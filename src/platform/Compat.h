#pragma once
// Fills the gaps of older standard libraries (the wasm toolchain's libc++ 13) so that one source tree
// builds for the desktop and the browser:
//   - <coroutine> (that libc++ has only <experimental/coroutine>);
//   - std::bit_cast;
//   - floating-point std::to_chars / std::from_chars. The save file and the telemetry write floats in
//     their shortest round-trip form, so these give exactly what a complete standard library gives: the
//     fewest significant digits that read back to the same value, the nearest such digits, and fixed
//     notation unless scientific is shorter (large whole numbers in fixed notation print exactly).
// The compat:: functions are always compiled (the desktop tests compare them with the standard
// library's); only where the standard library lacks them are they made visible in std.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

namespace compat {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace detail {
template <class T> T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest significant digits of a finite, positive value that read back to it, and the decimal
// exponent of the first digit (value ~ d.ddd x 10^exponent). digits holds at most 17 characters.
//
// Tries the correctly rounded form of n digits, and with `neighbours` also the n-digit forms just above
// and below it: where the gaps to the neighbouring values differ (at a power of two) the nearest n-digit
// form can miss while its neighbour reads back.
template <class T> bool TryDigits(T value, int n, bool neighbours, char* digits, int& count, int& exponent) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(value));
    char* e = std::strchr(text, 'e');
    int exp10 = std::atoi(e + 1);
    uint64_t mantissa = 0;
    for (const char* p = text; p < e; ++p)
        if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    uint64_t low = 1; // the smallest n-digit mantissa
    for (int i = 1; i < n; ++i)
        low *= 10;
    const uint64_t candidates[3] = {mantissa, mantissa + 1, mantissa - 1};
    for (int c = 0; c < (neighbours ? 3 : 1); ++c) {
        uint64_t m = candidates[c];
        int ex = exp10;
        if (m < low) { // 1.000 less one unit is 9.999 one decade down
            if (n == 1) continue;
            m = m * 10 + 9;
            --ex;
        } else if (m >= low * 10) { // 9.999 and one unit is 1.000 one decade up
            m /= 10;
            ++ex;
        }
        char probe[48];
        std::snprintf(probe, sizeof probe, "%llue%d", static_cast<unsigned long long>(m), ex - (n - 1));
        if (ReadBack<T>(probe) != value) continue;
        int written = std::snprintf(digits, 18, "%llu", static_cast<unsigned long long>(m));
        while (written > 1 && digits[written - 1] == '0') // trailing zeros are not significant
            --written;
        digits[written] = '\0';
        count = written;
        exponent = ex;
        return true;
    }
    return false;
}

template <class T> void ShortestDigits(T value, char* digits, int& count, int& exponent) {
    // Whether some n-digit form reads back only grows with n (the n-digit forms are (n+1)-digit forms
    // too), and the nearest form and its two neighbours always include one when any does: so the fewest
    // digits are found by halving.
    int lo = 1, hi = std::is_same_v<T, float> ? 9 : 17;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (TryDigits(value, mid, true, digits, count, exponent))
            hi = mid;
        else
            lo = mid + 1;
    }
    TryDigits(value, lo, true, digits, count, exponent);
}

inline std::to_chars_result Put(char* first, char* last, const char* text, size_t length) {
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <class T> std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
    char out[400];
    size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    if (std::isnan(value)) {
        std::memcpy(out + n, "nan", 3);
        return Put(first, last, out, n + 3);
    }
    if (std::isinf(value)) {
        std::memcpy(out + n, "inf", 3);
        return Put(first, last, out, n + 3);
    }
    T magnitude = std::fabs(value);
    if (magnitude == 0) {
        if (format == std::chars_format::scientific) {
            std::memcpy(out + n, "0e+00", 5);
            return Put(first, last, out, n + 5);
        }
        out[n++] = '0';
        return Put(first, last, out, n);
    }
    char digits[20];
    int count = 0, exponent = 0;
    ShortestDigits(magnitude, digits, count, exponent);

    char sci[40];
    size_t sciLength = 0;
    sci[sciLength++] = digits[0];
    if (count > 1) {
        sci[sciLength++] = '.';
        std::memcpy(sci + sciLength, digits + 1, static_cast<size_t>(count - 1));
        sciLength += static_cast<size_t>(count - 1);
    }
    sciLength +=
        static_cast<size_t>(std::snprintf(sci + sciLength, sizeof sci - sciLength, "e%c%02d",
                                          exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));

    // Fixed notation's length follows from the digits alone, so the choice needs no formatting.
    size_t fixedLength = exponent >= count - 1 ? static_cast<size_t>(exponent + 1)
                         : exponent >= 0       ? static_cast<size_t>(count + 1)
                                               : static_cast<size_t>(count + 1 - exponent);
    // No format given: the shorter notation, fixed on a tie. General: as printf's %g (precision 6) chooses,
    // with the shortest digits.
    bool fixed = format == std::chars_format::fixed ||
                 (format == std::chars_format{} && fixedLength <= sciLength) ||
                 (format == std::chars_format::general && exponent >= -4 && exponent < 6);
    if (!fixed) {
        std::memcpy(out + n, sci, sciLength);
        return Put(first, last, out, n + sciLength);
    }
    if (exponent >= count - 1) {
        // A whole number whose digits end before its units: every text of this length reads back, and the
        // nearest one is the value itself.
        n += static_cast<size_t>(
            std::snprintf(out + n, sizeof out - n, "%.0f", static_cast<double>(magnitude)));
    } else if (exponent >= 0) {
        std::memcpy(out + n, digits, static_cast<size_t>(exponent + 1));
        n += static_cast<size_t>(exponent + 1);
        out[n++] = '.';
        std::memcpy(out + n, digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
        n += static_cast<size_t>(count - exponent - 1);
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        std::memcpy(out + n, digits, static_cast<size_t>(count));
        n += static_cast<size_t>(count);
    }
    return Put(first, last, out, n);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, std::chars_format format) {
    // The longest text from_chars takes (sign, digits, point, exponent); the scan below stops at the first
    // character that cannot belong to a number, as from_chars does, and strtod never sees a space, a '+'
    // or a hexadecimal prefix.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto startsWith = [&](const char* word) {
        size_t len = std::strlen(word);
        if (static_cast<size_t>(last - p) < len) return false;
        for (size_t i = 0; i < len; ++i)
            if ((p[i] | 0x20) != word[i]) return false;
        return true;
    };
    const char* end = nullptr;
    if (startsWith("inf")) {
        end = p + (startsWith("infinity") ? 8 : 3);
    } else if (startsWith("nan")) {
        end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') end = q + 1;
        }
    } else {
        const char* q = p;
        int mantissaDigits = 0;
        while (q < last && *q >= '0' && *q <= '9') {
            ++q;
            ++mantissaDigits;
        }
        if (q < last && *q == '.') {
            ++q;
            while (q < last && *q >= '0' && *q <= '9') {
                ++q;
                ++mantissaDigits;
            }
        }
        if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
        bool exponentAllowed = format != std::chars_format::fixed;
        if (exponentAllowed && q < last && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            if (r < last && (*r == '+' || *r == '-')) ++r;
            if (r < last && *r >= '0' && *r <= '9') {
                while (r < last && *r >= '0' && *r <= '9')
                    ++r;
                q = r;
            } else if (format == std::chars_format::scientific) {
                return {first, std::errc::invalid_argument};
            }
        } else if (format == std::chars_format::scientific) {
            return {first, std::errc::invalid_argument};
        }
        end = q;
    }
    size_t length = static_cast<size_t>(end - first);
    char stackText[128];
    char* text = length < sizeof stackText ? stackText : static_cast<char*>(std::malloc(length + 1));
    if (!text) return {first, std::errc::not_enough_memory};
    std::memcpy(text, first, length);
    text[length] = '\0';
    errno = 0;
    T parsed = ReadBack<T>(text);
    int error = errno;
    if (text != stackText) std::free(text);
    if (error == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}
} // namespace detail

inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return detail::ToChars(first, last, value, std::chars_format{});
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return detail::ToChars(first, last, value, std::chars_format{});
}
inline std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return detail::ToChars(first, last, value, format);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return detail::ToChars(first, last, value, format);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format format = std::chars_format::general) {
    return detail::FromChars(first, last, value, format);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    return detail::FromChars(first, last, value, format);
}
} // namespace compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
using compat::bit_cast;
using compat::from_chars;
using compat::to_chars;
} // namespace std
#endif
