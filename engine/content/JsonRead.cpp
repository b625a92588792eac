/*
 * Reads JSON text into a tree and converts its numbers to C++ types with range checks. A file's
 * text goes through Parse, which turns parser exceptions into a false result and an error string.
 * The number converters then take one value at a time and write their output only on Ok, so a
 * caller's default survives a rejected value. The text helpers prepare values for error messages.
 */
#include "engine/content/JsonRead.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/RegularFile.h"

namespace ry {

using Json = nlohmann::json;

bool JsonRead::Parse(std::string_view text, Json& out, std::string& error) {
    try {
        // Stops the parser as soon as the nesting passes the limit, before anything walks the tree.
        Json::parser_callback_t guard = [](int depth, Json::parse_event_t event, Json&) {
            // The outermost container arrives with depth 0, so with a limit of 3 the fourth nested
            // one throws. Returning false would only drop that element and let parsing go on.
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxDepth)
                throw std::length_error("too deep");
            return true;
        };
        out = Json::parse(text.begin(), text.end(), guard);
    } catch (const Json::exception& e) {
        // The parser's message can quote the input, so control characters are escaped and the
        // length is capped.
        error = std::string("bad JSON: ") + Printable(e.what(), 300);
        out = nullptr;
        return false;
    } catch (const std::length_error&) {
        error = "bad JSON: arrays and records nest deeper than " + std::to_string(kMaxDepth) + " levels";
        out = nullptr;
        return false;
    }
    return true;
}

// On a read failure out stays untouched, while a parse failure sets it to null.
bool JsonRead::File(const std::string& path, Json& out, std::string& error, bool* missing) {
    std::string text;
    std::string reason;
    const RegularFile::Status status = RegularFile::Read(path, kMaxFileBytes, text, reason);
    if (missing)
        *missing = status == RegularFile::Status::Missing;
    if (status != RegularFile::Status::Ok) {
        error = status == RegularFile::Status::Missing ? "cannot read the file (it does not exist)"
                                                       : "cannot read the file (it " + reason + ")";
        return false;
    }
    return Parse(text, out, error);
}

JsonRead::Number JsonRead::Double(const Json& j, double& out) {
    if (!j.is_number())
        return Number::NotANumber;
    const double d = j.get<double>();
    if (!std::isfinite(d))
        return Number::OutOfRange;
    out = d;
    return Number::Ok;
}

JsonRead::Number JsonRead::Float(const Json& j, float& out) {
    double d = 0.0;
    const Number n = Double(j, d);
    if (n != Number::Ok)
        return n;
    // Must come before the cast, which is undefined for a double beyond float's range: 1e39 is
    // rejected here.
    if (std::fabs(d) > static_cast<double>(FLT_MAX))
        return Number::OutOfRange;
    out = static_cast<float>(d);
    return Number::Ok;
}

JsonRead::Number JsonRead::Int(const Json& j, int& out) {
    // Tested first because is_number_integer is also true for unsigned values;
    // 18446744073709551615 read as int64_t would become -1 and pass.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX))
            return Number::OutOfRange;
        out = static_cast<int>(u);
        return Number::Ok;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX)
            return Number::OutOfRange;
        out = static_cast<int>(i);
        return Number::Ok;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range test precedes the whole-number test: 3e9 gives OutOfRange, 2.5 gives
        // NotANumber and 3.0 gives 3.
        if (!std::isfinite(d) || d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX))
            return Number::OutOfRange;
        if (d != std::trunc(d))
            return Number::NotANumber;  // not a whole number
        out = static_cast<int>(d);
        return Number::Ok;
    }
    return Number::NotANumber;
}

JsonRead::Number JsonRead::Unsigned(const Json& j, unsigned& out) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(UINT_MAX))
            return Number::OutOfRange;
        out = static_cast<unsigned>(u);
        return Number::Ok;
    }
    // Relies on the parser storing non-negative integers as unsigned, so a signed one here is
    // below zero.
    if (j.is_number_integer())
        return Number::OutOfRange;  // negative
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d < 0.0 || d > static_cast<double>(UINT_MAX))
            return Number::OutOfRange;
        if (d != std::trunc(d))
            return Number::NotANumber;
        out = static_cast<unsigned>(d);
        return Number::Ok;
    }
    return Number::NotANumber;
}

std::string JsonRead::OutOfRangeText(const Json& j, const char* target) {
    std::string value;
    if (j.is_number_float()) {
        char text[40];
        std::snprintf(text, sizeof text, "%.9g", j.get<double>());
        value = text;
    } else if (j.is_number()) {
        value = j.dump();
    } else {
        value = "the value";
    }
    return value + " is out of range for " + target;
}

std::string JsonRead::Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    for (char c : text) {
        if (out.size() >= maxBytes) {
            out += "...";
            break;
        }
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and get escaped as
        // control characters; the cast lets them through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ry
