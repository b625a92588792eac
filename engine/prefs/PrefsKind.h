// The kind of value stored under a preferences key.
#pragma once

#include <cstdint>

namespace ry {

enum class PrefsKind : uint8_t {
    Int,     // stored as an SQLite INTEGER
    Float,   // stored as an SQLite REAL
    String,  // stored as SQLite TEXT (any bytes, embedded NULs included)
};

}  // namespace ry
