// One value of the preferences store. A plain struct rather than a variant: rewriting a key keeps
// the string's buffer, so a key written every frame does not allocate.
#pragma once

#include <string>

#include "engine/prefs/PrefsKind.h"

namespace ry {

struct PrefsValue {
    PrefsKind kind = PrefsKind::Int;
    int intValue = 0;         // meaningful when kind == Int
    float floatValue = 0.0f;  // meaningful when kind == Float
    std::string stringValue;  // meaningful when kind == String
};

}  // namespace ry
