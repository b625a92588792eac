// Readable, stable names for the cases of value-parameterised tests (ctest shows them): a text in
// UpperCamelCase letters and digits ("a unit impulse back" -> "AUnitImpulseBack"), numbers with
// 'p' for the point and "Minus" for the sign (0.25 -> "0p25", -1 -> "Minus1").
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace testcase {

inline std::string Name(std::string_view text) {
    std::string out;
    bool upper = true;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(u)) : c;
        upper = false;
    }
    return out.empty() ? std::string("Case") : out;
}

inline std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::fabs(value));
    std::string out = value < 0.0f ? "Minus" : "";
    for (const char* c = text; *c; ++c)
        out += *c == '.' ? 'p' : (*c == '-' ? 'm' : (*c == '+' ? 'p' : *c));
    return out;
}

}  // namespace testcase
