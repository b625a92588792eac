/*
 * Checks a content path one part at a time and refuses it at the first part that breaks a rule,
 * looking only at the text.
 */
#include "engine/render/SafeContentPath.h"

#include <cctype>

namespace ry {

bool IsSafeRenderContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.size() > 200)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // A doubled or trailing slash gives an empty part: for "a/", start becomes 2 and nothing
        // is left.
        if (part.empty() || part == "." || part == "..")
            return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
                return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

}  // namespace ry
