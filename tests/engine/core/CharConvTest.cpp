// The portable float conversions stand in for std::to_chars / std::from_chars on the web build;
// here they are held against the standard library's on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/CharConv.h"

namespace {

// Builds the string from the returned end pointer, because the conversion promises no terminating
// zero. EXPECT is used since ASSERT cannot return from a function with a result.
std::string Portable(float v) {
    char buf[32];
    const std::to_chars_result r = ry::detail::FloatToCharsPortable(buf, buf + sizeof(buf), v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(CharConv, PortableTextReadsBackAsTheSameFloat) {
    // Covers both zeros, the smallest normal and the largest finite float. 16777217 is 2^24 + 1,
    // which a float cannot hold, so the literal is already rounded to 16777216.
    const float values[] = {0.0f,    -0.0f,           0.1f,           1.0f / 3.0f, -2.5f,        100.0f,
                            1.0e10f, 1.17549435e-38f, 3.40282347e38f, 16777217.0f, 0.016666668f, 1234.5678f,
                            -7.0e-5f};
    for (float v : values) {
        const std::string text = Portable(v);
        // Starts at a number missing from the list, so a reader that leaves the result untouched
        // fails.
        float back = 12345.0f;
        const std::from_chars_result r = ry::FloatFromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ec, std::errc()) << text;
        EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(back, v) << text;
        // Compared separately because -0.0 == 0.0 is true.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    }
    // The shortest text that reads back is wanted, not 0.100000001.
    EXPECT_EQ(Portable(0.1f), "0.1");
    EXPECT_EQ(Portable(-2.5f), "-2.5");
    EXPECT_EQ(Portable(std::numeric_limits<float>::infinity()), "inf");
    // Searched for rather than compared, so a sign in front of it is accepted.
    EXPECT_NE(Portable(std::nanf("")).find("nan"), std::string::npos);
}

TEST(CharConv, PortableDoubleTextReadsBackAsTheSameDouble) {
    const double values[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 2.5e-300, 1.7976931348623157e308, 123456789.125, -42.0};
    for (double v : values) {
        char buf[40];
        const std::to_chars_result r = ry::detail::DoubleToCharsPortable(buf, buf + sizeof(buf), v);
        // Stops the test here, as the lines below rely on r.ptr marking the end of valid text.
        ASSERT_EQ(r.ec, std::errc());
        double back = 1.0;
        const std::from_chars_result b = std::from_chars(buf, r.ptr, back);
        EXPECT_EQ(b.ptr, r.ptr) << std::string(buf, r.ptr);
        EXPECT_EQ(back, v) << std::string(buf, r.ptr);
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    char buf[40];
    EXPECT_EQ(std::string(buf, ry::detail::DoubleToCharsPortable(buf, buf + sizeof(buf), 0.1).ptr), "0.1");
}

// 0.125 has three decimals and a point, which already exceeds the three bytes on offer.
TEST(CharConv, PortableWritingRefusesAShortBuffer) {
    char buf[3];
    const std::to_chars_result r = ry::detail::FloatToCharsPortable(buf, buf + sizeof(buf), 0.125f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

// Every text is read by both forms; they must agree on the value, where reading stopped and the error.
TEST(CharConv, PortableReadingMatchesTheStandardLibrary) {
    // Includes input where from_chars differs from strtof: leading blanks and "+" are refused,
    // "0x1p3" stops after the 0, and "1e+" stops after the 1. 1e39 is beyond the range of a float.
    const char* texts[] = {"1.5", "-0.25", "1e10", "3.5e-3", "0",    "-0",    "12abc", "1.5.5", "  1",
                           "+1",  "",      "abc",  "-",      "1e",   "1e+",   "0x1p3", "-0x10", ".5",
                           "5.",  "inf",   "-inf", "nan",    "1e39", "-1e39", "7e-4 8"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // Both start at 42 because a failed read leaves its target alone; equal values then show
        // that neither form wrote to it.
        float a = 42.0f, b = 42.0f;
        const std::from_chars_result ra = std::from_chars(t, end, a);
        const std::from_chars_result rb = ry::detail::FloatFromCharsPortable(t, end, b);
        EXPECT_EQ(ra.ec, rb.ec) << '"' << t << '"';
        EXPECT_EQ(ra.ptr - t, rb.ptr - t) << '"' << t << '"';
        // NaN never equals itself, so it needs its own check.
        if (std::isnan(a))
            EXPECT_TRUE(std::isnan(b)) << t;
        else
            EXPECT_EQ(a, b) << '"' << t << '"';
    }
}

// The range ends after "2.75" although more digits follow in memory, so a reader that runs on to
// the zero would give 2.75123.
TEST(CharConv, ReadingStopsAtTheEndOfTheRangeNotAtTheTerminator) {
    const char text[] = "2.75123";
    float v = 0.0f;
    const std::from_chars_result r = ry::detail::FloatFromCharsPortable(text, text + 4, v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text + 4);
    EXPECT_EQ(v, 2.75f);
}

}  // namespace
