/*
 * Stores purchases in an SQLite table, one row each, with a confirmed flag and a sequence number.
 * Open picks a file or memory; Record adds an unconfirmed row, Pending lists such rows, and
 * Confirm sets the flag without removing the row. They share m_db: when it is null, Record returns
 * an empty id, Confirm does nothing, Pending returns an empty list and Count returns 0.
 */
#include "engine/services/PurchaseLedger.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"

namespace ry {

// Four random 32-bit words give 32 hex digits, so "txn" makes a 36-character id. The buffer has
// room for a prefix of up to 46 characters (46 + 1 + 32 + the ending zero = 80); a longer one
// would cut digits off.
std::string NewDeliveryId(const char* prefix) {
    static std::random_device device;
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s-%08x%08x%08x%08x", prefix, device(), device(), device(), device());
    return buffer;
}

PurchaseLedger::~PurchaseLedger() {
    Close();
}

void PurchaseLedger::Close() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

bool PurchaseLedger::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    Log::Error(std::string("STORE: the purchase ledger failed: ") + (message ? message : "?"));
    // SQLite allocated the message, so it goes back through sqlite3_free, which accepts null.
    sqlite3_free(message);
    return false;
}

// Returns true only for a ledger on disk. After false there may still be a working ledger in
// memory.
bool PurchaseLedger::Open(const std::string& directory) {
    Close();
    std::string path = ":memory:";
    if (!directory.empty()) {
        std::error_code ec;
        // An error here is not reported by itself: if the directory cannot be used, opening the
        // file fails and the ledger falls back to memory.
        std::filesystem::create_directories(directory, ec);
        path = (std::filesystem::path(directory) / "purchases.db").string();
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("STORE: cannot open the purchase ledger '" + path +
                   "': " + (m_db ? sqlite3_errmsg(m_db) : "out of memory") + "; purchases are kept in memory");
        // SQLite normally hands back a connection even when opening fails, and it has to be
        // closed; it is null only when memory ran out.
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            return false;
        path = ":memory:";
    }
    // Waits up to 2 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 2000);
    // Every purchase is synced to disk before the game hears of it.
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") ||
        !Exec("CREATE TABLE IF NOT EXISTS purchases (id TEXT PRIMARY KEY, product TEXT NOT NULL, "
              "confirmed INTEGER NOT NULL DEFAULT 0, seq INTEGER NOT NULL)")) {
        // Without the table no query could work, so the ledger closes and Record then returns an
        // empty id.
        Close();
        return false;
    }
    m_path = path;
    return path != ":memory:";
}

std::string PurchaseLedger::Record(const std::string& productId) {
    if (!m_db)
        return {};
    const std::string id = NewDeliveryId("txn");
    sqlite3_stmt* stmt = nullptr;
    // The ids are random, so seq keeps the order of purchase: an empty table gives COALESCE(NULL,
    // 0) + 1 = 1, and the next row gets 2.
    const char* sql =
        "INSERT INTO purchases (id, product, confirmed, seq) VALUES (?1, ?2, 0, "
        "(SELECT COALESCE(MAX(seq), 0) + 1 FROM purchases))";
    bool ok = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, productId.c_str(), -1, SQLITE_TRANSIENT);
        // No transaction is open, so the insert is committed once step returns SQLITE_DONE; only
        // then is the id given out.
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!ok)
        Log::Error("STORE: the purchase ledger cannot record '" + productId + "': " + sqlite3_errmsg(m_db));
    // This also covers a failed prepare: stmt is then null and finalize does nothing.
    sqlite3_finalize(stmt);
    return ok ? id : std::string();
}

void PurchaseLedger::Confirm(const std::string& transactionId) {
    if (!m_db)
        return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "UPDATE purchases SET confirmed = 1 WHERE id = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, transactionId.c_str(), -1, SQLITE_TRANSIENT);
        // An unknown or already confirmed id also ends in SQLITE_DONE, so neither is logged.
        if (sqlite3_step(stmt) != SQLITE_DONE)
            Log::Error("STORE: the purchase ledger cannot confirm '" + transactionId + "': " + sqlite3_errmsg(m_db));
    }
    sqlite3_finalize(stmt);
}

std::vector<PurchaseReceipt> PurchaseLedger::Pending() const {
    std::vector<PurchaseReceipt> out;
    if (!m_db)
        return out;
    sqlite3_stmt* stmt = nullptr;
    // Oldest purchase first. The query selects id before product while the receipt takes the
    // product first, hence column 1 before column 0.
    if (sqlite3_prepare_v2(m_db, "SELECT id, product FROM purchases WHERE confirmed = 0 ORDER BY seq", -1, &stmt,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))});
    sqlite3_finalize(stmt);
    return out;
}

// Counts confirmed rows too, unlike Pending.
int PurchaseLedger::Count() const {
    if (!m_db)
        return 0;
    sqlite3_stmt* stmt = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM purchases", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

}  // namespace ry
