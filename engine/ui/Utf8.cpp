#include "engine/ui/Utf8.h"

namespace ry {

bool Utf8::Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    bool clean = true;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80u) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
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
        bool ok = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0u) != 0x80u)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3Fu);
        }
        if (ok && (cp < minimum || cp > 0x10FFFFu || (cp >= 0xD800u && cp <= 0xDFFFu)))
            ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            clean = false;
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return clean;
}

}  // namespace ry
