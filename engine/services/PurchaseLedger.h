// PurchaseLedger: the local store's own record of what the player has paid for (the sandbox and
// scripted purchase providers; internal to engine/services). One SQLite file, "purchases.db", in
// the profile's directory (in memory when there is none). A purchase is recorded, durably, before
// the game hears of it, and stays pending until the game confirms it has credited it; pending
// purchases are delivered again on the next start. Confirmed rows stay (they are the history).
#pragma once

#include <string>
#include <vector>

#include "engine/services/PurchaseService.h"

struct sqlite3;

namespace ry {

class PurchaseLedger {
public:
    PurchaseLedger() = default;
    ~PurchaseLedger();
    PurchaseLedger(const PurchaseLedger&) = delete;
    PurchaseLedger& operator=(const PurchaseLedger&) = delete;

    // Opens "purchases.db" in `directory` ("" or a directory that cannot be used: in memory, the
    // reason logged). True when a file backs the ledger.
    bool Open(const std::string& directory);
    void Close();
    const std::string& Path() const { return m_path; }

    // Records a paid purchase of `productId` under a new transaction identifier, made durable
    // before it returns; "" (logged) when the ledger could not record it: nothing was paid.
    std::string Record(const std::string& productId);
    // The game has credited the transaction.
    void Confirm(const std::string& transactionId);
    // Purchases paid but not yet confirmed, oldest first.
    std::vector<PurchaseReceipt> Pending() const;
    // Every purchase recorded (tests).
    int Count() const;

private:
    bool Exec(const char* sql);

    sqlite3* m_db = nullptr;
    std::string m_path;
};

// A new identifier for a paid delivery: 32 hex digits from the system's random source (never the
// game's seeded generator, which replays must find untouched).
std::string NewDeliveryId(const char* prefix);

}  // namespace ry
