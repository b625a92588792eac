#include "engine/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace ry {
namespace {

constexpr int kBusyTimeoutMs = 250;  // another copy of the game checkpointing; never longer per frame
constexpr const char* kInMemoryNote = "; playing with an in-memory store, progress will not be kept";

// Runs a one-row query at open time. Returns SQLite's result code; `out` holds the first column.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    out.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text)
            out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

enum class Header { Missing, SQLite, Other, Unreadable };

// Looks at the first bytes without SQLite: SQLite would delete the -wal file beside a file it
// cannot read as a database, and that journal may be part of what the player wants back.
Header ReadHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Header::Unreadable;
    char bytes[16] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof bytes)) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return Header::Unreadable;  // a directory, an I/O error: SQLite's open says which
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got == 0)
        return Header::Missing;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    return got == 16 && std::memcmp(bytes, kMagic, 16) == 0 ? Header::SQLite : Header::Other;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

bool PrefsDatabase::Open(const std::string& path, Rows& rows) {
    Close();
    m_path = path;
    const bool existed = PathExists(path);
    Probe probe;
    if (existed && ReadHeader(path) == Header::Other)
        probe = {Verdict::SetAside, "is not a database (it has no SQLite header)"};
    else
        probe = TryOpen(existed, rows);
    if (probe.verdict == Verdict::SetAside && existed) {
        Close();
        if (!MoveAside(probe.reason)) {
            rows.clear();
            return false;
        }
        probe = TryOpen(false, rows);
    }
    if (probe.verdict != Verdict::Usable) {
        Close();
        rows.clear();
        Log::Error("PREFS: the store '" + path + "' " + probe.reason + kInMemoryNote);
        return false;
    }
    return true;
}

PrefsDatabase::Probe PrefsDatabase::TryOpen(bool fileExisted, Rows& rows) {
    rows.clear();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        Close();
        return AccessFailure(fileExisted, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The file may come from anywhere: no schema tricks, no functions run from its schema.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    if (sqlite3_db_readonly(m_db, "main") == 1)
        return {Verdict::LeaveAlone, "is read-only (left untouched)"};

    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t schemaObjects = 0;
    rc = QueryInt(m_db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK)
        rc = QueryInt(m_db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK)
        rc = QueryInt(m_db, "SELECT count(*) FROM sqlite_schema", schemaObjects);
    if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(m_db);
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB)
            return {Verdict::SetAside, "is not a database (" + message + ")"};
        if (primary == SQLITE_CORRUPT)
            return {Verdict::SetAside, "is damaged (" + message + ")"};
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return {Verdict::LeaveAlone, "is in use by another program (" + message + ")"};
        return AccessFailure(fileExisted, message);
    }

    // A database with nothing in it (a new or zero-length file, or a creation cut short before its
    // first commit) has nothing to lose: it becomes the store.
    const bool empty = applicationId == 0 && version == 0 && schemaObjects == 0;
    if (!empty) {
        if (applicationId != kApplicationId)
            return {Verdict::SetAside, "is not a Ryvane store (application_id " + std::to_string(applicationId) + ")"};
        if (version > kFormatVersion)
            return {Verdict::LeaveAlone, "was written by a newer version of Ryvane (store format " +
                                             std::to_string(version) + ", this build reads format " +
                                             std::to_string(kFormatVersion) + "; left untouched)"};
        if (version != kFormatVersion)
            return {Verdict::SetAside, "has an unknown store format (" + std::to_string(version) + ")"};
        std::string check;
        rc = QueryText(m_db, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK)
            return {Verdict::SetAside, "is damaged (" + std::string(sqlite3_errmsg(m_db)) + ")"};
        if (check != "ok")
            return {Verdict::SetAside, "is damaged (" + check + ")"};
    }

    std::string journal;
    rc = QueryText(m_db, "PRAGMA journal_mode = WAL", journal);
    if (rc != SQLITE_OK)
        return {Verdict::LeaveAlone, "cannot be written (" + std::string(sqlite3_errmsg(m_db)) + ")"};
    if (journal == "wal") {
        Exec("PRAGMA synchronous = NORMAL");
    } else {
        // Without a write-ahead log a rollback journal keeps commits atomic, but only FULL keeps it
        // safe across a power cut.
        Exec("PRAGMA synchronous = FULL");
        Log::Info("PREFS: '" + m_path + "' uses journal mode '" + journal +
                  "' (write-ahead logging is not available here); commits stay atomic");
    }
    Exec("PRAGMA journal_size_limit = 1048576");

    if (empty && !CreateSchema())
        return {Verdict::LeaveAlone, "cannot be written (" + std::string(sqlite3_errmsg(m_db)) + ")"};
    if (!PrepareStatements())
        return {Verdict::SetAside, "is damaged (" + std::string(sqlite3_errmsg(m_db)) + ")"};
    std::string problem;
    if (!LoadRows(rows, problem))
        return {Verdict::SetAside, "is damaged (" + problem + ")"};
    return {Verdict::Usable, ""};
}

PrefsDatabase::Probe PrefsDatabase::AccessFailure(bool fileExisted, const std::string& message) const {
    if (!fileExisted)
        return {Verdict::LeaveAlone, "cannot be created (" + message + ")"};
    const fs::path directory = fs::path(m_path).parent_path();
    const std::string dir = directory.empty() ? std::string(".") : directory.string();
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return {Verdict::LeaveAlone, "cannot be opened (" + message + ") and its directory is not writable"};
    return {Verdict::SetAside, "cannot be read (" + message + ")"};
}

bool PrefsDatabase::CreateSchema() {
    // The stamp and the table go in one transaction: a store is either complete or still empty.
    // STRICT with an ANY column keeps each value's own type, which is the value's kind. No CHECK on
    // that type: every statement binds an integer, a real or a text, the loader skips anything
    // else, and a CHECK with an IN list costs an ephemeral table per row written (0.15 ms a frame).
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    const bool ok = Exec(
                        "CREATE TABLE prefs ("
                        " key TEXT PRIMARY KEY NOT NULL,"
                        " value ANY NOT NULL"
                        ") STRICT, WITHOUT ROWID") &&
                    Exec("PRAGMA application_id = 1381586510") && Exec("PRAGMA user_version = 1") && Exec("COMMIT");
    static_assert(kApplicationId == 1381586510 && kFormatVersion == 1, "keep the stamp above in step");
    if (!ok && sqlite3_get_autocommit(m_db) == 0)
        Exec("ROLLBACK");
    return ok;
}

bool PrefsDatabase::PrepareStatements() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
        {&m_upsert,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&m_erase, "DELETE FROM prefs WHERE key = ?1"},
        {&m_eraseAll, "DELETE FROM prefs"},
        {&m_selectAll, "SELECT key, value FROM prefs"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(m_db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) != SQLITE_OK) {
            FinalizeStatements();
            return false;
        }
    }
    return true;
}

bool PrefsDatabase::LoadRows(Rows& rows, std::string& problem) {
    rows.clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(m_selectAll, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(m_selectAll, 0)));
        PrefsValue value;
        switch (sqlite3_column_type(m_selectAll, 1)) {
            case SQLITE_INTEGER: {
                const int64_t stored = sqlite3_column_int64(m_selectAll, 1);
                value.kind = PrefsKind::Int;
                if (stored < INT_MIN || stored > INT_MAX) {
                    Log::Error("PREFS: key '" + key + "' in '" + m_path + "' holds " + std::to_string(stored) +
                               ", outside the integer range; read as the nearest integer");
                    value.intValue = stored < INT_MIN ? INT_MIN : INT_MAX;
                } else {
                    value.intValue = static_cast<int>(stored);
                }
                break;
            }
            case SQLITE_FLOAT:
                value.kind = PrefsKind::Float;
                value.floatValue = static_cast<float>(sqlite3_column_double(m_selectAll, 1));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_selectAll, 1));
                value.kind = PrefsKind::String;
                value.stringValue.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_selectAll, 1)));
                break;
            }
            default:
                Log::Error("PREFS: key '" + key + "' in '" + m_path + "' holds a value of an unknown kind; ignored");
                continue;
        }
        rows.emplace_back(std::move(key), std::move(value));
    }
    sqlite3_reset(m_selectAll);
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(m_db);
        rows.clear();
        return false;
    }
    return true;
}

void PrefsDatabase::Close() {
    if (!m_db)
        return;
    FinalizeStatements();
    sqlite3_close(m_db);
    m_db = nullptr;
}

void PrefsDatabase::FinalizeStatements() {
    for (sqlite3_stmt** s : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_erase, &m_eraseAll, &m_selectAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool PrefsDatabase::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PrefsDatabase::Begin() {
    return m_db && StepOnce(m_begin);
}
bool PrefsDatabase::Commit() {
    return m_db && StepOnce(m_commit);
}

void PrefsDatabase::Rollback() {
    if (m_db && sqlite3_get_autocommit(m_db) == 0)
        StepOnce(m_rollback);
}

bool PrefsDatabase::Upsert(std::string_view key, const PrefsValue& value) {
    if (!m_db)
        return false;
    // SQLITE_STATIC: the key and string live in the store's table until the statement is reset.
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.kind) {
        case PrefsKind::Int:
            sqlite3_bind_int64(m_upsert, 2, value.intValue);
            break;
        case PrefsKind::Float:
            sqlite3_bind_double(m_upsert, 2, static_cast<double>(value.floatValue));
            break;
        case PrefsKind::String:
            sqlite3_bind_text(m_upsert, 2, value.stringValue.data(), static_cast<int>(value.stringValue.size()),
                              SQLITE_STATIC);
            break;
    }
    return StepOnce(m_upsert);
}

bool PrefsDatabase::Erase(std::string_view key) {
    if (!m_db)
        return false;
    sqlite3_bind_text(m_erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return StepOnce(m_erase);
}

bool PrefsDatabase::EraseAll() {
    return m_db && StepOnce(m_eraseAll);
}

bool PrefsDatabase::Checkpoint() {
    if (!m_db)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    return rc == SQLITE_OK;
}

std::string PrefsDatabase::LastError() const {
    return m_db ? sqlite3_errmsg(m_db) : "the store is not open";
}

bool PrefsDatabase::MoveAside(const std::string& reason) {
    const std::string base = m_path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(m_path, target, ec);
    if (ec) {
        Log::Error("PREFS: the store '" + m_path + "' " + reason + ", and it cannot be moved aside to '" + target +
                   "' (" + ec.message() + ")" + kInMemoryNote);
        return false;
    }
    // Its journal files go with it: a stale WAL next to a fresh store would be replayed into it.
    for (const char* suffix : kSidecars) {
        const std::string from = m_path + suffix;
        if (!PathExists(from))
            continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Log::Error("PREFS: the store '" + m_path + "' " + reason + "; moved it aside to '" + target +
                       "' but cannot move '" + from + "' (" + ec.message() + ")" + kInMemoryNote);
            return false;
        }
    }
    Log::Error("PREFS: the store '" + m_path + "' " + reason + "; moved it aside to '" + target +
               "' and started a fresh store");
    return true;
}

}  // namespace ry
