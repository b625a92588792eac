/*
 * Converts floats and doubles to text and text to floats, through the standard library where it
 * has the overloads and through snprintf, strtof and strtod elsewhere. The public functions at the
 * end pick one form at compile time, and the portable forms follow the same result convention: a
 * pointer to where the work stopped and an error code. No state is kept between calls.
 */
#include "engine/core/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libstdc++ announces its float overloads with __cpp_lib_to_chars; libc++ 13 has none.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define RY_STD_FLOAT_CHARCONV 1
#else
#define RY_STD_FLOAT_CHARCONV 0
#endif

namespace ry {

namespace detail {

std::to_chars_result FloatToCharsPortable(char* first, char* last, float value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        // Tries ever more digits until the text reads back as the same value: 0.1f stops at one
        // digit with "0.1", while 16777216 needs eight, since seven give 1.677722e+07.
        length = std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (value != value || std::strtof(text, nullptr) == value)  // NaN never compares equal
            break;
    }
    if (length <= 0 || last - first < length)
        return {last, std::errc::value_too_large};
    // No terminator is copied, so the returned pointer is the only mark of where the text ends.
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

std::to_chars_result DoubleToCharsPortable(char* first, char* last, double value) {
    char text[40];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        // The double 0.1 + 0.2 goes all the way to 17 digits, 0.30000000000000004, because 16
        // digits print 0.3, a different double.
        length = std::snprintf(text, sizeof(text), "%.*g", digits, value);
        if (value != value || std::strtod(text, nullptr) == value)  // NaN never compares equal
            break;
    }
    if (length <= 0 || last - first < length)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

std::from_chars_result FloatFromCharsPortable(const char* first, const char* last, float& value) {
    const std::from_chars_result invalid{first, std::errc::invalid_argument};
    // strtof would skip leading blanks and take a '+', so these are refused before it sees them.
    if (first >= last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
        *first == '\f' || *first == '\v')
        return invalid;
    // strtof needs a terminated string; no float text worth reading is longer than this.
    char text[128];
    const size_t length = std::min(static_cast<size_t>(last - first), sizeof(text) - 1);
    std::memcpy(text, first, length);
    text[length] = '\0';
    // std::from_chars reads hexadecimal only when asked: "0x1p3" is the number 0 followed by 'x'.
    const size_t sign = text[0] == '-' ? 1 : 0;
    // Cutting the text at the 'x' makes strtof stop after the zero, so "0x1p3" gives 0 with the
    // result pointing at 'x'. The second character is read only after a '0', so never past the
    // terminator.
    if (text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text[sign + 1] = '\0';
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be taken for this call's.
    errno = 0;
    const float parsed = std::strtof(text, &end);
    if (end == text)
        return invalid;
    // `end` points into the local copy; its offset is carried over to the caller's buffer.
    const std::from_chars_result done{first + (end - text), std::errc()};
    if (errno == ERANGE)
        return {done.ptr, std::errc::result_out_of_range};
    value = parsed;
    return done;
}

bool HasStdFloatCharConv() {
    return RY_STD_FLOAT_CHARCONV != 0;
}

}  // namespace detail

std::to_chars_result FloatToChars(char* first, char* last, float value) {
#if RY_STD_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return detail::FloatToCharsPortable(first, last, value);
#endif
}

std::to_chars_result DoubleToChars(char* first, char* last, double value) {
#if RY_STD_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return detail::DoubleToCharsPortable(first, last, value);
#endif
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#if RY_STD_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return detail::FloatFromCharsPortable(first, last, value);
#endif
}

}  // namespace ry
