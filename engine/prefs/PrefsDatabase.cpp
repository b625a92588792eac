/*
 * Keeps preference rows in one SQLite file and decides, on opening, whether an existing file can
 * be used, must be moved aside or has to be left alone. Open inspects the raw bytes first, then
 * TryOpen connects, checks, creates or upgrades the schema, prepares the statements and loads the
 * rows; each step reports its outcome as a Probe that Open acts on. Afterwards the caller brackets
 * Upsert, Erase and EraseAll with Begin and Commit or Rollback. Every row carries a checksum from
 * RowSum, computed on writing and compared on loading. A null m_db means closed, and the write
 * calls then return false.
 */
#include "engine/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// Also the timeout TryOpen starts with; a successful Open then drops it to zero through
// SetPatient.
constexpr int kPatientBusyTimeoutMs = 1000;  // Save(), closing and opening wait this long for a lock
constexpr const char* kInMemoryNote = "; playing with an in-memory store, progress will not be kept";

// Runs a one-row query at open time. Returns SQLite's result code; `out` holds the first column.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves the statement null, so the early return has nothing to finalize.
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
        // The step's own success codes, row and done, are folded into SQLITE_OK so that callers
        // need a single comparison.
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row counts as zero, not as a failure.
        out = 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// The text counterpart of QueryInt: only the first row is read, and no row or a NULL gives an
// empty string with SQLITE_OK. For quick_check that first row is either "ok" or the first problem
// found.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    out.clear();
    if (rc == SQLITE_ROW) {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change the length. It belongs to the statement and must be copied before finalize.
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

// Local time as eight digits, a dash and six digits, which sorts by time as plain text. It has a
// resolution of one second, so MoveAside still has to look for a name that is taken.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// Looks at the name itself and does not follow links, so a symbolic link whose target is gone
// still counts as existing and its name is not reused.
bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The files SQLite keeps beside a database, found by adding these suffixes to its name. MoveAside
// must take all of them along.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Only Other makes Open set the file aside without asking SQLite. Missing also covers a
// zero-length file; Missing and Unreadable both go on to TryOpen, which creates the store or finds
// the reason.
enum class Header { Missing, SQLite, Other, Unreadable };

// Looks at the first bytes without SQLite: SQLite would delete the -wal file beside a file it
// cannot read as a database, and that journal may be part of what the player wants back.
Header ReadHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Header::Unreadable;
    char bytes[16] = {};
    ssize_t got = 0;
    // read may deliver fewer bytes than asked for, so the loop collects until it has 16 or reaches
    // the end of the file.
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
    // An empty file has nothing to preserve and may become a new store, whereas one of 1 to 15
    // bytes falls through to Other and is kept aside.
    if (got == 0)
        return Header::Missing;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    return got == 16 && std::memcmp(bytes, kMagic, 16) == 0 ? Header::SQLite : Header::Other;
}

// Reads the most significant byte first, as the SQLite header stores its numbers: the bytes 0x10
// 0x00 give 4096. The result holds at most four bytes.
uint32_t BigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A file cut short: its size is not a whole number of pages, or it holds fewer pages than its
// header says while no write-ahead log could hold the rest. "" when the size is sound. SQLite
// itself reads the missing part as zeros and may then show an almost empty store without a word.
std::string CutShort(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    unsigned char header[100] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    struct stat st {};
    // Size and header come from the same descriptor, so both describe the same file even if the
    // path is replaced meanwhile.
    const bool statted = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header) || !statted)
        return "";  // SQLite's own checks judge a file this short
    // The field has two bytes and cannot hold 65536, so the format writes that size as 1.
    uint32_t pageSize = BigEndian(header + 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "";  // not a page size: SQLite refuses the file as not a database
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size % pageSize != 0)
        return "is cut short (" + std::to_string(size) + " bytes, not a whole number of " + std::to_string(pageSize) +
               "-byte pages)";
    // The page count in the header can be relied on only when the change counter equals the "valid
    // for" number. A writer that did not maintain the count leaves them different, and then a
    // small file proves nothing.
    const uint32_t changeCounter = BigEndian(header + 24, 4);
    const uint32_t pages = BigEndian(header + 28, 4);
    const uint32_t validFor = BigEndian(header + 92, 4);
    struct stat wal {};
    // A write-ahead log starts with a 32-byte header, so only a longer one can contain pages
    // missing from the main file.
    const bool walHasFrames = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 32;
    // With 4096-byte pages, a header count of 10 and a size of 32768, the file holds 8 of 10 pages
    // and is reported as cut short, unless the log has frames.
    if (validFor == changeCounter && pages > 0 && size < static_cast<uint64_t>(pages) * pageSize && !walHasFrames)
        return "is cut short (" + std::to_string(size / pageSize) + " pages of " + std::to_string(pages) +
               " are there)";
    return "";
}

}  // namespace

// Hashes key, kind and value by xoring in each byte and then multiplying, so the order of bytes
// matters. The sums are stored in the file: changing the constants, the order or the widths here
// makes every existing row fail its check in LoadRows.
int64_t PrefsDatabase::RowSum(std::string_view key, const PrefsValue& value) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(key.data(), key.size());
    // The kind byte separates key from value, so key "ab" with text "c" is hashed differently from
    // key "a" with text "bc". It also ties the sum to the value's type.
    const unsigned char kind = static_cast<unsigned char>(value.kind) + 1;
    mix(&kind, 1);
    switch (value.kind) {
        case PrefsKind::Int: {
            // Widened to the 64-bit type in which the value is bound and read back.
            const int64_t v = value.intValue;
            mix(&v, sizeof v);
            break;
        }
        case PrefsKind::Float: {
            // Every float fits a double exactly, so a value that went to the file as a double and
            // came back as a float gives the same bytes here.
            const double v = static_cast<double>(value.floatValue);
            mix(&v, sizeof v);
            break;
        }
        case PrefsKind::String:
            mix(value.stringValue.data(), value.stringValue.size());
            break;
    }
    // SQLite integers are signed; copying the bytes keeps all 64 bits of the hash.
    int64_t out = 0;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

// On success the rows hold the file's contents; on failure they are empty and the connection is
// closed. At most one file is moved aside per call.
bool PrefsDatabase::Open(const std::string& path, Rows& rows) {
    Close();
    m_path = path;
    m_failureForPlayer.clear();
    // Recorded before SQLite runs, because opening with the create flag can make the file and the
    // question could no longer be answered.
    const bool existed = PathExists(path);
    Probe probe;
    const Header header = existed ? ReadHeader(path) : Header::Missing;
    const std::string cutShort = header == Header::SQLite ? CutShort(path) : std::string();
    if (header == Header::Other)
        probe = {Verdict::SetAside, "is not a database (it has no SQLite header)", ""};
    else if (!cutShort.empty())
        probe = {Verdict::SetAside, cutShort, ""};
    else
        probe = TryOpen(existed, rows);
    // The connection has to be gone before the files are renamed, or SQLite would go on using them
    // under their new names.
    if (probe.verdict == Verdict::SetAside && existed) {
        Close();
        // MoveAside has already logged why it failed. Going on would open the very file that was
        // just judged unusable.
        if (!MoveAside(probe.reason)) {
            rows.clear();
            return false;
        }
        // The path is free now, so this attempt creates a new store. If it fails too, its verdict
        // is handled below and nothing is retried again.
        probe = TryOpen(false, rows);
    }
    if (probe.verdict != Verdict::Usable) {
        Close();
        rows.clear();
        // Probes that ask for the file to be set aside carry no text for the player, so a general
        // one stands in.
        m_failureForPlayer = probe.forPlayer.empty() ? "the save file cannot be used" : probe.forPlayer;
        Log::Error("PREFS: the store '" + path + "' " + probe.reason + kInMemoryNote);
        return false;
    }
    // From here a locked database fails at once instead of holding up the caller for a second; a
    // caller that can wait asks for it with SetPatient(true).
    SetPatient(false);
    return true;
}

// One attempt at m_path, from connecting to loaded rows. Most failure returns leave m_db open for
// Open to close. The order matters: nothing is written before the file is known to be empty or a
// store of a known format.
PrefsDatabase::Probe PrefsDatabase::TryOpen(bool fileExisted, Rows& rows) {
    rows.clear();
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use this
    // object at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It supplies the message,
        // which must be copied before Close releases it.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        Close();
        return AccessFailure(fileExisted, message);
    }
    // Error codes now carry detail in their upper bits, which is why Failure and LoadRows mask
    // them with 0xff before comparing.
    sqlite3_extended_result_codes(m_db, 1);
    // The file may come from anywhere: no schema tricks, no functions run from its schema.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(m_db, kPatientBusyTimeoutMs);

    // SQLite falls back to read-only access when it may not write, so a successful open does not
    // yet mean that the store can be saved.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return {Verdict::LeaveAlone, "is read-only (left untouched)", "the save file is read-only"};

    // Opening reads little or nothing of the file; these queries are the first to need its
    // contents, so a file that is no database shows up here.
    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t schemaObjects = 0;
    rc = QueryInt(m_db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK)
        rc = QueryInt(m_db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK)
        rc = QueryInt(m_db, "SELECT count(*) FROM sqlite_schema", schemaObjects);
    if (rc != SQLITE_OK)
        return Failure(rc, fileExisted, "");

    // A database with nothing in it (a new or zero-length file, or a creation cut short before its
    // first commit) has nothing to lose: it becomes the store.
    const bool empty = applicationId == 0 && version == 0 && schemaObjects == 0;
    if (!empty) {
        // The application id comes first, because the version number of some other program's
        // database would mean nothing here.
        if (applicationId != kApplicationId)
            return {Verdict::SetAside, "is not a Ryvane store (application_id " + std::to_string(applicationId) + ")",
                    ""};
        // Tested before the damage check and left in place: a later format is not damage, and the
        // build that wrote it can still read it.
        if (version > kFormatVersion)
            return {Verdict::LeaveAlone,
                    "was written by a newer version of Ryvane (store format " + std::to_string(version) +
                        ", this build reads format " + std::to_string(kFormatVersion) + "; left untouched)",
                    "the save file comes from a newer version of Ryvane"};
        // With the current format at 2, this lets through 2 and 1. Format 1 is upgraded below by
        // AddRowSums; 0 or a negative number is refused.
        if (version != kFormatVersion && version != 1)
            return {Verdict::SetAside, "has an unknown store format (" + std::to_string(version) + ")", ""};
        // Runs before the first write, so a damaged file is set aside in the state in which it was
        // found.
        std::string check;
        rc = QueryText(m_db, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK)
            return Failure(rc, fileExisted, "");
        if (check != "ok")
            return {Verdict::SetAside, "is damaged (" + check + ")", ""};
    }

    std::string journal;
    rc = QueryText(m_db, "PRAGMA journal_mode = WAL", journal);
    if (rc != SQLITE_OK)
        return Failure(rc, fileExisted, "cannot be written");
    if (journal == "wal") {
        // With a write-ahead log, NORMAL does not sync at every commit. A power cut may lose the
        // latest commits but does not damage the database.
        Exec("PRAGMA synchronous = NORMAL");
    } else {
        // Without a write-ahead log a rollback journal keeps commits atomic, but only FULL keeps it
        // safe across a power cut.
        Exec("PRAGMA synchronous = FULL");
        Log::Info("PREFS: '" + m_path + "' uses journal mode '" + journal +
                  "' (write-ahead logging is not available here); commits stay atomic");
    }
    // One MiB: a log that grew beyond this is cut back to it once it is reset, instead of keeping
    // its largest size.
    Exec("PRAGMA journal_size_limit = 1048576");

    if (empty && !CreateSchema())
        return Failure(sqlite3_extended_errcode(m_db), fileExisted, "cannot be written");
    if (!empty && version == 1 && !AddRowSums())
        return Failure(sqlite3_extended_errcode(m_db), fileExisted, "cannot be brought to the current format");
    // The statements name the sum column, so they can be prepared only after the table has been
    // created or upgraded.
    if (!PrepareStatements())
        return Failure(sqlite3_extended_errcode(m_db), fileExisted, "");
    std::string problem;
    if (!LoadRows(rows, problem)) {
        // LoadRows fills in problem only for damage. With an empty text the cause is some other
        // SQLite error, such as a lock, and Failure sorts it out.
        if (!problem.empty())
            return {Verdict::SetAside, "is damaged (" + problem + ")", ""};
        return Failure(sqlite3_extended_errcode(m_db), fileExisted, "");
    }
    return {Verdict::Usable, "", ""};
}

// What an SQLite failure while opening means. Only damage sets the file aside; a full disk, a
// permission problem, a lock or an I/O error leave it exactly as it is.
PrefsDatabase::Probe PrefsDatabase::Failure(int rc, bool fileExisted, const std::string& what) const {
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    const std::string doing = what.empty() ? "cannot be read" : what;
    // SQLite reports a full disk as SQLITE_FULL only for its own writes; making the shared-memory
    // file on a full disk is an I/O error. The free space tells the two apart.
    if ((rc & 0xff) == SQLITE_IOERR) {
        const fs::path directory = fs::path(m_path).parent_path();
        struct statvfs vfs {};
        // f_bavail counts the blocks open to ordinary users, so space reserved for root does not
        // hide a full disk.
        if (::statvfs(directory.empty() ? "." : directory.c_str(), &vfs) == 0 && vfs.f_bavail == 0)
            rc = SQLITE_FULL;
    }
    // The low byte is the primary code: a read error of 266 is 10 + 256 and gives 10,
    // SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return {Verdict::SetAside, "is not a database (" + message + ")", ""};
        case SQLITE_CORRUPT:
            return {Verdict::SetAside, "is damaged (" + message + ")", ""};
        case SQLITE_FULL:
            return {Verdict::LeaveAlone, doing + ": the disk is full (" + message + "; left untouched)",
                    "the disk is full"};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {Verdict::LeaveAlone, "is in use by another program (" + message + "; left untouched)",
                    "the save file is in use by another program"};
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return AccessFailure(fileExisted, message);
        default:
            return {Verdict::LeaveAlone, doing + " (" + message + "; left untouched)",
                    "the save file cannot be read or written (" + message + ")"};
    }
}

// Finds the likeliest cause for the player by going from the folder to the file: a file that could
// not be created, a folder without write access, a directory in the file's place, missing rights
// on the file itself, and last a general message.
PrefsDatabase::Probe PrefsDatabase::AccessFailure(bool fileExisted, const std::string& message) const {
    const fs::path directory = fs::path(m_path).parent_path();
    const std::string dir = directory.empty() ? std::string(".") : directory.string();
    // Adding a file to a directory takes both write and search permission, and SQLite has to
    // create its journal files there as well.
    const bool dirWritable = access(dir.c_str(), W_OK | X_OK) == 0;
    if (!fileExisted)
        return {Verdict::LeaveAlone, "cannot be created (" + message + ")",
                dirWritable ? "the save file cannot be created" : "no permission to write in the save folder"};
    if (!dirWritable)
        return {Verdict::LeaveAlone, "cannot be opened (" + message + ") and its directory is not writable",
                "no permission to write in the save folder"};
    std::error_code ec;
    if (fs::is_directory(m_path, ec))
        return {Verdict::SetAside, "cannot be read (" + message + ")", ""};  // a folder in the store's place
    if (access(m_path.c_str(), R_OK | W_OK) != 0)
        return {Verdict::LeaveAlone,
                "cannot be opened (" + message + "): no permission to read and write it (left untouched)",
                "no permission to read or write the save file"};
    return {Verdict::LeaveAlone, "cannot be opened (" + message + "; left untouched)",
            "the save file cannot be opened"};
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
                        " value ANY NOT NULL,"
                        " sum INTEGER NOT NULL DEFAULT 0"
                        ") STRICT, WITHOUT ROWID") &&
                    Exec("PRAGMA application_id = 1381586510") && Exec("PRAGMA user_version = 2") && Exec("COMMIT");
    static_assert(kApplicationId == 1381586510 && kFormatVersion == 2, "keep the stamp above in step");
    // Some errors make SQLite roll back by itself. Autocommit is 0 only while a transaction is
    // still open, and only then is there something to roll back.
    if (!ok && sqlite3_get_autocommit(m_db) == 0)
        Exec("ROLLBACK");
    return ok;
}

// Format 1 to 2: every row gets its checksum, all in one transaction (a crash leaves format 1).
bool PrefsDatabase::AddRowSums() {
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    // SQLite accepts a new NOT NULL column only with a default other than NULL. The 0 is a
    // placeholder until the updates below.
    bool ok = Exec("ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0");
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    ok = ok && sqlite3_prepare_v2(m_db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(m_db, "UPDATE prefs SET sum = ?2 WHERE key = ?1", -1, &update, nullptr) == SQLITE_OK;
    // The sums are gathered first and written after the scan, so the updates do not change the
    // table while the select is walking through it.
    std::vector<std::pair<std::string, int64_t>> sums;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        PrefsValue value;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const int64_t stored = sqlite3_column_int64(select, 1);
                // Clamped just as LoadRows does it, so both hash the same number: a stored
                // 3000000000 is summed as 2147483647 here and compared as 2147483647 there.
                value.intValue = stored < INT_MIN ? INT_MIN : stored > INT_MAX ? INT_MAX : static_cast<int>(stored);
                break;
            }
            case SQLITE_FLOAT:
                value.kind = PrefsKind::Float;
                value.floatValue = static_cast<float>(sqlite3_column_double(select, 1));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                value.kind = PrefsKind::String;
                value.stringValue.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                break;
            }
            default:
                // Goes on to the next row; this one keeps the sum 0, which does not matter because
                // the loader passes over it before comparing sums.
                continue;  // the loader skips it with a message
        }
        sums.emplace_back(key, RowSum(key, value));
    }
    // Only SQLITE_DONE means that all rows were seen. Stopping on an error and committing would
    // leave rows with the placeholder sum, and the next load would take them for damage.
    ok = ok && rc == SQLITE_DONE;
    for (size_t i = 0; ok && i < sums.size(); ++i) {
        // SQLITE_STATIC makes no copy, which works because sums is not changed during the loop and
        // StepOnce clears the binding.
        sqlite3_bind_text(update, 1, sums[i].first.data(), static_cast<int>(sums[i].first.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, sums[i].second);
        ok = StepOnce(update);
    }
    // Finalizing null does nothing, so this also fits the case where one of the statements was
    // never prepared.
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    // The version is raised in the same transaction as the sums, so format 2 in the file implies
    // that the column has been filled.
    ok = ok && Exec("PRAGMA user_version = 2") && Exec("COMMIT");
    if (!ok && sqlite3_get_autocommit(m_db) == 0)
        Exec("ROLLBACK");
    if (ok)
        Log::Info("PREFS: '" + m_path + "' now keeps a checksum with every value (store format 2)");
    return ok;
}

// Compiles the statements used for the life of the connection, each into its own member. If one
// fails, those already made are released, so either all are ready or none is.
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
         "INSERT INTO prefs (key, value, sum) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET value = excluded.value, sum = excluded.sum"},
        {&m_erase, "DELETE FROM prefs WHERE key = ?1"},
        {&m_eraseAll, "DELETE FROM prefs"},
        {&m_selectAll, "SELECT key, value, sum FROM prefs"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(m_db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) != SQLITE_OK) {
            FinalizeStatements();
            return false;
        }
    }
    return true;
}

// Reads every row and checks its sum. It is all or nothing: a single mismatch empties the rows and
// returns false, while a value of an unknown type is merely skipped.
bool PrefsDatabase::LoadRows(Rows& rows, std::string& problem) {
    rows.clear();
    problem.clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(m_selectAll, 0));
        // The length comes from SQLite and not from a terminating zero, so a key containing a zero
        // byte stays whole and hashes as it did when written.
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
        // A value out of the integer range cannot match its sum, and is reported as such.
        if (sqlite3_column_int64(m_selectAll, 2) != RowSum(key, value)) {
            problem = "the saved value of '" + key + "' does not match its checksum";
            // Anything other than SQLITE_DONE makes the check after the loop treat the load as
            // failed.
            rc = SQLITE_ROW;
            break;
        }
        rows.emplace_back(std::move(key), std::move(value));
    }
    // Ends the read, which would otherwise hold a snapshot of the database open and keep the log
    // from being reset.
    sqlite3_reset(m_selectAll);
    if (rc != SQLITE_DONE) {
        if (problem.empty() && (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_CORRUPT)
            problem = sqlite3_errmsg(m_db);
        rows.clear();
        return false;
    }
    return true;
}

// May be called repeatedly and on a store that never opened. It does not commit: a transaction
// still open is rolled back by SQLite.
void PrefsDatabase::Close() {
    if (!m_db)
        return;
    // sqlite3_close refuses to close a connection that still has statements, so they must go
    // first.
    FinalizeStatements();
    sqlite3_close(m_db);
    m_db = nullptr;
}

void PrefsDatabase::FinalizeStatements() {
    // Resetting each pointer to null makes a second call harmless.
    for (sqlite3_stmt** s : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_erase, &m_eraseAll, &m_selectAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool PrefsDatabase::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a prepared statement to its end and makes it ready for reuse. Clearing the bindings drops
// the pointers to the caller's strings, which need to live only until this returns. The result is
// kept before the reset.
bool PrefsDatabase::StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Takes the write lock at once, so a competing writer makes this call fail rather than a later
// Upsert or the Commit.
bool PrefsDatabase::Begin() {
    return m_db && StepOnce(m_begin);
}
bool PrefsDatabase::Commit() {
    return m_db && StepOnce(m_commit);
}

// Can be called after any failure: it does nothing when SQLite has already ended the transaction
// or none was begun.
void PrefsDatabase::Rollback() {
    if (m_db && sqlite3_get_autocommit(m_db) == 0)
        StepOnce(m_rollback);
}

// Inserts the row or, when the key exists, replaces its value and sum together. The type bound
// here is what LoadRows later reads as the kind.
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
    // Computed from the same key and value that LoadRows will rebuild, so an unchanged row always
    // matches.
    sqlite3_bind_int64(m_upsert, 3, RowSum(key, value));
    return StepOnce(m_upsert);
}

// Deleting a key that has no row is a success as well; the statement simply finds nothing to
// remove.
bool PrefsDatabase::Erase(std::string_view key) {
    if (!m_db)
        return false;
    sqlite3_bind_text(m_erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return StepOnce(m_erase);
}

bool PrefsDatabase::EraseAll() {
    return m_db && StepOnce(m_eraseAll);
}

// Copies committed pages from the log into the database file. PASSIVE does not wait for other
// connections and copies what it can, so success does not promise an empty log. Without a
// write-ahead log the call succeeds and does nothing.
bool PrefsDatabase::Checkpoint() {
    if (!m_db)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    return rc == SQLITE_OK;
}

void PrefsDatabase::SetPatient(bool patient) {
    if (m_db)
        sqlite3_busy_timeout(m_db, patient ? kPatientBusyTimeoutMs : 0);
}

// SQLite keeps only the message of the latest call on the connection, so this must be read before
// anything else is done with it.
std::string PrefsDatabase::LastError() const {
    return m_db ? sqlite3_errmsg(m_db) : "the store is not open";
}

// Renames the store and its journal files to a free name. True means that the path is clear for a
// new store; false has been logged and means that it is not. The connection must be closed before
// the call.
bool PrefsDatabase::MoveAside(const std::string& reason) {
    const std::string base = m_path + ".corrupt-" + Timestamp();
    std::string target = base;
    // A rename would silently replace an existing file, so taken names are passed over with "-2",
    // "-3" and so on. The "-wal" name is tested too, because the journal moves along with the
    // database.
    for (int n = 2; PathExists(target) || PathExists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    // The database goes first: if this fails, nothing has been moved and the journal files still
    // stand beside it.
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
        // The suffix is added to the new name, so SQLite still finds the log that belongs to the
        // moved database and its commits remain readable.
        fs::rename(from, target + suffix, ec);
        // Stops here even though the database itself has moved, so that Open does not create a
        // store next to the journal left behind.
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
