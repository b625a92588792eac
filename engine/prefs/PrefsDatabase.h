// PrefsDatabase: the SQLite side of the preferences store (internal to engine/prefs).
//
// One connection to one store file. The file is recognised as a Ryvane store by its SQLite
// application_id and its format by user_version. Opening checks the file and, when it is damaged
// or some other program's database, moves it (and its -wal / -shm / -journal files) aside under
// "<name>.corrupt-<timestamp>" and starts a fresh store. A store that cannot be used now but is
// not damaged (a full disk, no permission to read or write it, in use, written by a newer game)
// is left exactly as it is and the game plays in memory. Nothing is ever deleted.
//
// Damage SQLite itself would not notice is looked for too: a file cut short (its size is not a
// whole number of pages, or less than its header's page count while no journal holds the rest)
// and rows changed behind the game's back (every row carries a checksum of its key and value,
// format 2; a format 1 store gets its checksums when it is first opened).
//
// Every statement is prepared once when the store opens and reused; keys and values are only ever
// bound as parameters.
//
// Durability: the journal is write-ahead (WAL) with synchronous=NORMAL. Each commit is one write to
// the WAL with no fsync, which survives a crash or kill of the game (the data is in the operating
// system's cache) and costs about 0.05 ms, cheap enough for a commit per frame; FULL would fsync on
// every frame (about 0.5 ms, more on phone storage). A power cut can roll the store back to an
// earlier commit but never leaves it half written: WAL frames are checksummed and a transaction
// without its commit frame is ignored. Checkpoint() syncs the WAL and the database file, which is
// what Save() and closing use to make everything up to that moment durable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ry {

class PrefsDatabase {
public:
    using Rows = std::vector<std::pair<std::string, PrefsValue>>;

    // "RYVN": the application_id stamped into every store file.
    static constexpr int32_t kApplicationId = 0x5259564E;
    // user_version of the store format this build reads and writes.
    static constexpr int32_t kFormatVersion = 2;

    // The checksum stored with a row (FNV-1a over the key, the kind and the value's bytes).
    static int64_t RowSum(std::string_view key, const PrefsValue& value);

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens the store file at `path` (creating it when absent) and fills `rows` with its contents.
    // False, with the reason logged, when no file can be used: the caller then plays in memory.
    bool Open(const std::string& path, Rows& rows);
    // Closes the connection (SQLite checkpoints the WAL into the database file on the way out).
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // Why the last Open() failed, for the player: "the disk is full", "no permission to ..." ("" after
    // a success).
    const std::string& FailureForPlayer() const { return m_failureForPlayer; }
    const std::string& Path() const { return m_path; }

    // One transaction. Each call returns false on failure; LastError() says why.
    bool Begin();
    bool Upsert(std::string_view key, const PrefsValue& value);
    bool Erase(std::string_view key);
    bool EraseAll();
    bool Commit();
    void Rollback();

    // Syncs the WAL, copies it into the database file and syncs that.
    bool Checkpoint();
    // How long a commit waits for a lock another program holds: none for the frame's commit (it
    // is retried next frame), a while for Save() and closing.
    void SetPatient(bool patient);

    // SQLite's message for the last failure of this connection.
    std::string LastError() const;

private:
    enum class Verdict {
        Usable,      // opened; rows loaded
        SetAside,    // the file is unusable: move it aside and start a fresh store
        LeaveAlone,  // the file must not be touched (or no file can be written): play in memory
    };
    struct Probe {
        Verdict verdict = Verdict::LeaveAlone;
        std::string reason;     // what is wrong, for the log
        std::string forPlayer;  // the same in a few words for the screen (LeaveAlone)
    };

    Probe TryOpen(bool fileExisted, Rows& rows);
    Probe AccessFailure(bool fileExisted, const std::string& message) const;
    Probe Failure(int rc, bool fileExisted, const std::string& what) const;
    bool CreateSchema();
    bool AddRowSums();
    bool PrepareStatements();
    bool LoadRows(Rows& rows, std::string& problem);
    bool Exec(const char* sql);
    bool StepOnce(sqlite3_stmt* statement);
    bool MoveAside(const std::string& reason);
    void FinalizeStatements();

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_failureForPlayer;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_erase = nullptr;
    sqlite3_stmt* m_eraseAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
};

}  // namespace ry
