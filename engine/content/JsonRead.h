// JsonRead: the one way content files become JSON and JSON numbers become the engine's numbers.
//
// Every loader (scenes, prefabs, clips, materials, sprite borders, the build list) reads its file
// with File(), which refuses what is not a regular file, limits the size and turns every parser
// failure (bad syntax, a number too large to hold such as 1e309, nesting deeper than kMaxDepth)
// into a message instead of an exception. Numbers are read with Float / Int / Unsigned, which never
// wrap or turn into infinity: a value outside the target's range is reported as such.
//
// Include only from .cpp files: nlohmann::json is costly to compile.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ry {

class JsonRead {
public:
    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    // Arrays and records nested deeper than this are refused while parsing (objects nest through
    // "children", so this also bounds the object depth a single file can describe).
    static constexpr int kMaxDepth = 256;

    enum class Number { Ok, NotANumber, OutOfRange };

    // Parses text. False with `error` ("bad JSON: ...", "nested deeper than 256 levels") on failure.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
    // Reads and parses a file. `missing` tells a file that does not exist from one that is broken.
    static bool File(const std::string& path, nlohmann::json& out, std::string& error, bool* missing = nullptr);

    // A finite number within the range of a float (integers as well).
    static Number Float(const nlohmann::json& j, float& out);
    // A finite number (integers as well).
    static Number Double(const nlohmann::json& j, double& out);
    // An integer within the range of int; a float is accepted when it holds a whole number.
    static Number Int(const nlohmann::json& j, int& out);
    static Number Unsigned(const nlohmann::json& j, unsigned& out);

    // "-1e+39 is out of range for a float" and the like, for messages.
    static std::string OutOfRangeText(const nlohmann::json& j, const char* target);
    // `text` with control characters (NUL among them) written as \u00XX, so a message is one
    // printable line whatever the content held; cut to `maxBytes`.
    static std::string Printable(std::string_view text, size_t maxBytes = 200);
};

}  // namespace ry
