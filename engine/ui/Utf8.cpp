/*
 * Steps through UTF-8 text one character at a time. Decoding, counting and cutting share one
 * decoder, so they agree on where characters begin, even in malformed text.
 */
#include "engine/ui/Utf8.h"

namespace ry {
namespace {

// Decodes the character at text[i]; returns the bytes it takes (1 for a malformed byte, which
// decodes as U+FFFD).
size_t DecodeOne(std::string_view text, size_t i, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80u) {
        cp = b0;
        return 1;
    }
    size_t length = 0;
    uint32_t minimum = 0;
    cp = 0;
    if ((b0 & 0xE0u) == 0xC0u) {
        length = 2;
        cp = b0 & 0x1Fu;
        minimum = 0x80u;
    } else if ((b0 & 0xF0u) == 0xE0u) {
        length = 3;
        cp = b0 & 0x0Fu;
        minimum = 0x800u;
    } else if ((b0 & 0xF8u) == 0xF0u) {
        length = 4;
        cp = b0 & 0x07u;
        minimum = 0x10000u;
    }
    // Length 0 means a stray continuation byte or an invalid lead; a sequence cut off by the end
    // of the text also fails here, before its missing bytes are read.
    bool ok = length > 0 && i + length <= text.size();
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (size_t k = 1; ok && k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0u) != 0x80u)
            ok = false;
        else
            cp = (cp << 6) | (b & 0x3Fu);
    }
    // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80, and becomes two
    // replacements.
    if (ok && (cp < minimum || cp > 0x10FFFFu || (cp >= 0xD800u && cp <= 0xDFFFu)))
        ok = false;
    if (!ok) {
        cp = Utf8::kReplacement;
        return 1;
    }
    return length;
}

}  // namespace

bool Utf8::Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    bool clean = true;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t length = DecodeOne(text, i, cp);
        // A genuine U+FFFD in the text takes three bytes, so only a replaced byte has length 1.
        if (cp == kReplacement && length == 1 && static_cast<unsigned char>(text[i]) >= 0x80u)
            clean = false;
        out.push_back(cp);
        i += length;
    }
    return clean;
}

int Utf8::Length(std::string_view text) {
    int count = 0;
    uint32_t cp = 0;
    for (size_t i = 0; i < text.size(); i += DecodeOne(text, i, cp))
        ++count;
    return count;
}

// A count of zero or less gives an empty view; the result points into `text`.
std::string_view Utf8::Prefix(std::string_view text, int count) {
    size_t i = 0;
    uint32_t cp = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += DecodeOne(text, i, cp);
    return text.substr(0, i);
}

}  // namespace ry
