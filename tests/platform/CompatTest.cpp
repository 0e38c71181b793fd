// The compatibility layer's number formatting must match a complete standard library character for
// character: the save file and the telemetry written in the browser are compared with the desktop's.
#include "platform/Compat.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {
// An empty format that stands for the overload without a format argument. It is only compared
// against, never handed to to_chars.
constexpr std::chars_format Plain{};
const std::chars_format Formats[] = {Plain, std::chars_format::fixed, std::chars_format::scientific,
                                     std::chars_format::general};

// The result code isn't checked, so the buffer has to fit the longest text: 5e-324 in fixed form
// takes 326 characters and DBL_MAX takes 309 digits. The string is cut at r.ptr because to_chars
// writes no terminating null.
template <class T> std::string Standard(T value, std::chars_format format) {
    char buffer[400];
    auto r = format == Plain ? std::to_chars(buffer, buffer + sizeof buffer, value)
                             : std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, r.ptr);
}
template <class T> std::string Ours(T value, std::chars_format format) {
    char buffer[400];
    auto r = format == Plain ? compat::to_chars(buffer, buffer + sizeof buffer, value)
                             : compat::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, r.ptr);
}

// Compares text, so 0.0 and -0.0 count as different. The failure message gives the raw bits, from
// which the exact value can be rebuilt. ASSERT_EQ returns from this helper only: the caller's loop
// goes on with its next value.
template <class T> void ExpectSameText(T value) {
    for (std::chars_format format : Formats)
        ASSERT_EQ(Ours(value, format), Standard(value, format))
            << "value bits " << std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value)
            << ", format " << static_cast<int>(format);
}
} // namespace

TEST(CompatToChars, ChosenValuesReadTheSameAsTheStandardLibrary) {
    // Many of these sit where the plain form changes notation, which goes to the shorter text and
    // to fixed on a tie. 0.001 ties with "1e-03" at five characters and stays fixed, while 100000
    // loses to "1e+05".
    const float floats[] = {0.0f,
                            -0.0f,
                            0.05f,
                            0.1f,
                            1.0f,
                            2.5f,
                            200.0f,
                            1e20f,
                            -1e20f,
                            123456790.0f,
                            16777216.0f,
                            16777218.0f,
                            1e-7f,
                            1.5e-5f,
                            1e-4f,
                            0.001f,
                            FLT_MIN,
                            FLT_MAX,
                            -FLT_MAX,
                            1.4e-45f,
                            8.5e-38f,
                            3.0e38f,
                            1e9f,
                            1e10f,
                            999999.9f,
                            1234567.0f,
                            0.3f,
                            33554432.0f,
                            9.999999e-5f,
                            100000.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float f : floats)
        ExpectSameText(f);
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so 9007199254740992 is what gets
    // formatted. 0.05000000074505806 is 0.05f widened to double, where the float's rounding error
    // becomes visible.
    const double doubles[] = {0.0,    0.1,     1e16,    1e15, 123456789012345678.0, 9007199254740993.0,
                              5e-324, DBL_MIN, DBL_MAX, 1e-5, 0.30000000000000004,  2.0 / 3.0,
                              1e23,   -1e100,  4.35,    1e21, 0.05000000074505806,  7e-10};
    for (double d : doubles)
        ExpectSameText(d);
}

// Just above a power of two the gap below a value is half the gap above, where the nearest digits of a
// length can miss and only their neighbour reads back.
TEST(CompatToChars, PowersOfTwoAndTheirNeighboursReadTheSame) {
    // Covers every power of two a float can hold, from the smallest denormal up. At 127 the target
    // 2p is infinity, but nextafter moves a single step and so stays finite.
    for (int e = -149; e <= 127; ++e) {
        float p = std::ldexp(1.0f, e);
        ExpectSameText(p);
        ExpectSameText(std::nextafter(p, 0.0f));
        ExpectSameText(std::nextafter(p, 2.0f * p));
    }
    // Steps of 7 keep the run short: 300 exponents, the last of them 1019.
    for (int e = -1074; e <= 1023; e += 7) {
        double p = std::ldexp(1.0, e);
        ExpectSameText(p);
        ExpectSameText(std::nextafter(p, 0.0));
    }
}

TEST(CompatToChars, RandomBitPatternsReadTheSame) {
    // A fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 random(20261230);
    for (int i = 0; i < 10000; ++i) {
        // Random bits rather than random numbers spread the values over all exponents, denormals
        // included. NaN and infinity patterns are skipped.
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) ExpectSameText(f);
        double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) ExpectSameText(d);
    }
    // The game's own values: short decimals and fractions of the 1/60 s frame.
    for (int i = 0; i < 6000; ++i) {
        ExpectSameText(static_cast<float>(i) / 100.0f);
        ExpectSameText(static_cast<float>(i) / 60.0f);
        // The product is rounded to float before it is widened, which gives doubles with long
        // digit tails.
        ExpectSameText(static_cast<double>(static_cast<float>(i) * 0.37f));
    }
}

TEST(CompatToChars, ABufferTooSmallSaysSoAndWritesNothingUseful) {
    char buffer[4];
    // "0.125" needs five characters and the buffer holds four. The standard then returns the end
    // of the buffer as ptr, so ptr must not be taken for the end of a usable text.
    auto ours = compat::to_chars(buffer, buffer + sizeof buffer, 0.125f);
    auto standard = std::to_chars(buffer, buffer + sizeof buffer, 0.125f);
    EXPECT_EQ(ours.ec, std::errc::value_too_large);
    EXPECT_EQ(ours.ec, standard.ec);
    EXPECT_EQ(ours.ptr, standard.ptr);
}

TEST(CompatFromChars, TextsParseAsTheStandardLibraryParsesThem) {
    struct Case {
        const char* text;
        std::chars_format format;
    };
    // Besides plain numbers, these cover where parsing stops or refuses: "0x10" reads 0 and stops
    // at the x, "1e+" reads 1 and stops at the e, "+1" and " 1" are rejected, and "15" fails as
    // scientific for want of an exponent.
    const Case cases[] = {
        {"0.05", std::chars_format::general},
        {"1e+20", std::chars_format::general},
        {"-2.5", std::chars_format::general},
        {"", std::chars_format::general},
        {"-", std::chars_format::general},
        {"+1", std::chars_format::general},
        {" 1", std::chars_format::general},
        {"1e", std::chars_format::general},
        {"1e+", std::chars_format::general},
        {"0x10", std::chars_format::general},
        {"1e400", std::chars_format::general},
        {"1e-400", std::chars_format::general},
        {"1e-40", std::chars_format::general},
        {"inf", std::chars_format::general},
        {"-Infinity", std::chars_format::general},
        {"nan", std::chars_format::general},
        {".5", std::chars_format::general},
        {"5.", std::chars_format::general},
        {"1.5e3x", std::chars_format::general},
        {"12,5", std::chars_format::general},
        {"1e5", std::chars_format::fixed},
        {"1e5", std::chars_format::scientific},
        {"15", std::chars_format::scientific},
        {"3.4028236e38", std::chars_format::general},
        {"0.000000000000000000000000000000000000000000001", std::chars_format::general},
    };
    for (const Case& c : cases) {
        const char* first = c.text;
        const char* last = c.text + std::strlen(c.text);
        // The start value shows whether a failed parse touched its output: from_chars must leave
        // it alone, so -7 has to survive in both.
        float oursF = -7.0f, standardF = -7.0f;
        auto o = compat::from_chars(first, last, oursF, c.format);
        auto s = std::from_chars(first, last, standardF, c.format);
        EXPECT_EQ(o.ec, s.ec) << '"' << c.text << "\" as float";
        EXPECT_EQ(o.ptr - first, s.ptr - first) << '"' << c.text << "\" as float";
        // Bits are compared because a parsed NaN is unequal even to itself and -0.0 equals 0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(oursF), std::bit_cast<uint32_t>(standardF)) << '"' << c.text << '"';
        double oursD = -7.0, standardD = -7.0;
        // The same text can end differently as a double: 3.4028236e38 is beyond the float range
        // but an ordinary double.
        o = compat::from_chars(first, last, oursD, c.format);
        s = std::from_chars(first, last, standardD, c.format);
        EXPECT_EQ(o.ec, s.ec) << '"' << c.text << "\" as double";
        EXPECT_EQ(o.ptr - first, s.ptr - first) << '"' << c.text << "\" as double";
        EXPECT_EQ(std::bit_cast<uint64_t>(oursD), std::bit_cast<uint64_t>(standardD)) << '"' << c.text << '"';
    }
}

TEST(CompatFromChars, WhatToCharsWroteReadsBackBitForBit) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        char buffer[64];
        auto w = compat::to_chars(buffer, buffer + sizeof buffer, f);
        float back = 0.0f;
        auto r = compat::from_chars(buffer, w.ptr, back);
        ASSERT_EQ(r.ec, std::errc());
        // The whole text must be used up; a parser that stopped early could still return a
        // plausible number.
        ASSERT_EQ(r.ptr, w.ptr);
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << std::string(buffer, w.ptr);
    }
}

TEST(CompatBitCast, MatchesTheStandardOne) {
    for (float f : {0.0f, -0.0f, 1.0f, -3.5f, FLT_MAX})
        EXPECT_EQ(compat::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(f));
    // Also proves that the cast works at compile time. 1.0f has a biased exponent of 127 and no
    // fraction bits, and 127 shifted left by 23 is 0x3F800000.
    static_assert(compat::bit_cast<uint32_t>(1.0f) == 0x3F800000u);
}
