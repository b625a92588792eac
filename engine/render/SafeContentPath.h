// A content-relative path as the renderer accepts it from content files: parts of letters, digits,
// '_', '-', ' ' and '.', separated by '/', never "..", never absolute. Anything else is refused
// before it reaches the file system.
#pragma once

#include <string_view>

namespace ry {

bool IsSafeRenderContentPath(std::string_view path);

}  // namespace ry
