// Looks at a store file from the outside, through a connection of its own, the way the next run
// of the game would find it: only what was committed is visible.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace test {

// key -> "integer:5", "real:2.5" or "text:abc"; {"<error>", message} when the file cannot be read.
inline std::map<std::string, std::string> CommittedRows(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        rows["<error>"] = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), CAST(value AS TEXT) FROM prefs", -1, &s, nullptr) !=
        SQLITE_OK) {
        rows["<error>"] = sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
        };
        rows[text(0)] = text(1) + ":" + text(2);
    }
    if (rc != SQLITE_DONE)
        rows["<error>"] = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Runs one statement on a store file (test set-up: foreign databases, format stamps). Returns the
// first column of the first row as text.
inline std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            if (sqlite3_step(s) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                out = t ? t : "";
            }
            sqlite3_finalize(s);
        } else {
            out = std::string("<error> ") + sqlite3_errmsg(db);
        }
    }
    sqlite3_close(db);
    return out;
}

// "" for a directory or a missing file.
inline std::string ReadBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test
