/*
 * Keeps the whole preferences table in memory and writes only the changed keys back to the
 * database. Open() takes the profile lock, then loads every row into the table. Reads are answered
 * from the table alone, while writes and deletions mark nodes that CommitPending() later sends as
 * one transaction. When no store can be opened, the same calls go on working on the table and
 * nothing reaches disk. The list of changed keys points straight into the table, so a node must
 * not be freed while the list still names it.
 */
#include "engine/prefs/PrefsStore.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsFrameHook.h"
#include "engine/prefs/PrefsStorageSync.h"

namespace fs = std::filesystem;

namespace ry {
namespace {
constexpr const char* kInMemoryNote = "; playing with an in-memory store, progress will not be kept";
constexpr const char* kStoreFileName = "prefs.db";
}  // namespace

PrefsStore& PrefsStore::Instance() {
    static PrefsStore store;
    return store;
}

PrefsStore::PrefsStore() {
    // The log is built first so that it outlives the store: closing at exit may still log.
    Log::ErrorCount();
    // clear() keeps this capacity, so a frame that changes up to 64 keys never grows the list.
    m_changed.reserve(64);
}

PrefsStore::~PrefsStore() {
    Close();
}

// Starts from an empty table: Close() commits and drops an earlier store, and also discards values
// written while playing in memory. On false the table stays usable and NotSavedReason() holds the
// cause.
bool PrefsStore::Open(const std::string& directory) {
    Close();
    m_profileInUse = false;
    if (directory.empty()) {
        SetNotSaved("there is no folder for saves (neither XDG_DATA_HOME nor HOME is set)");
        Log::Error(std::string("PREFS: no directory for the store (neither XDG_DATA_HOME nor HOME is set)") +
                   kInMemoryNote);
        return false;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    // A path that exists but is not a folder need not fail above, so it is turned into an error
    // here.
    if (!ec && !fs::is_directory(directory, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        SetNotSaved("the save folder cannot be created (" + ec.message() + ")");
        Log::Error("PREFS: cannot create the store directory '" + directory + "' (" + ec.message() + ")" +
                   kInMemoryNote);
        return false;
    }
    // Only InUse stops the opening. With Unavailable the store is opened without a lock.
    if (m_lock.Acquire(directory) == ProfileLock::Result::InUse) {
        m_profileInUse = true;
        SetNotSaved("another copy of Ryvane is playing on this profile");
        Log::Error("PREFS: the profile '" + directory + "' is in use by another copy of the game" + kInMemoryNote);
        return false;
    }
    const std::string path = (fs::path(directory) / kStoreFileName).string();
    PrefsDatabase::Rows rows;
    if (!m_database.Open(path, rows)) {
        SetNotSaved(m_database.FailureForPlayer());
        m_lock.Release();
        return false;
    }
    SetNotSaved("");
    m_values.reserve(rows.size());
    // Loaded rows start as present and unchanged, so the first commit does not write them back.
    for (auto& [key, value] : rows)
        m_values.emplace(std::move(key), Entry{std::move(value), true, false});
    Log::Info("PREFS: opened '" + path + "' (" + std::to_string(m_values.size()) + " keys)");
    EnsureFrameHook();
    return true;
}

void PrefsStore::Close() {
    if (m_database.IsOpen()) {
        const size_t pending = m_changed.size();
        m_database.SetPatient(true);
        // Closing the last connection checkpoints the journal into the store file.
        if (!CommitPending())
            Log::Error("PREFS: closing '" + m_database.Path() + "' loses " + std::to_string(pending) +
                       " changed keys that could not be saved");
        Log::Info("PREFS: closed '" + m_database.Path() + "'");
        m_database.Close();
        SetNotSaved("");
    }
    // Released only after the database is closed, so a waiting copy cannot take the profile while
    // this one is still writing.
    m_lock.Release();
    m_values.clear();
    m_changed.clear();
    m_eraseAllPending = false;
    m_commitFailing = false;
}

const PrefsValue* PrefsStore::Find(std::string_view key) {
    EnsureFrameHook();
    const auto it = m_values.find(key);
    if (it == m_values.end() || !it->second.present)
        return nullptr;
    return &it->second.value;
}

// A new key starts as Int 0 and a deleted one comes back with its old value, so the caller must
// overwrite what it gets. The reference survives growth of the table, but not EraseAll() or
// Close().
PrefsValue& PrefsStore::Write(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        it = m_values.emplace(std::string(key), Entry{}).first;
    it->second.present = true;
    MarkChanged(*it);
    return it->second.value;
}

void PrefsStore::Erase(std::string_view key) {
    const auto it = m_values.find(key);
    if (it == m_values.end() || !it->second.present)
        return;
    it->second.present = false;
    MarkChanged(*it);
}

void PrefsStore::EraseAll() {
    m_values.clear();
    // These pointers lead to nodes just freed by the clear above.
    m_changed.clear();
    m_eraseAllPending = true;
    EnsureFrameHook();
}

void PrefsStore::MarkChanged(Table::value_type& node) {
    // A key written three times in one frame is listed once, and the commit stores its last value.
    if (!node.second.changed) {
        node.second.changed = true;
        m_changed.push_back(&node);
    }
    EnsureFrameHook();
}

void PrefsStore::SetNotSaved(std::string reason) {
    // A commit failing every frame for the same reason raises the version once, so the notice is
    // not shown anew each frame.
    if (reason == m_notSavedReason)
        return;
    m_notSavedReason = std::move(reason);
    ++m_noticeVersion;
}

void PrefsStore::EnsureFrameHook() {
    // Joining the frame adds a subsystem to the runtime, which must not happen while the runtime
    // walks its subsystems (a write from a tween or service callback). The game reads its keys
    // when its objects are created and started, so joining on the first read, not only on the
    // first write, makes that the moment in practice. The hook attaches itself in its constructor.
    if (!m_hook && Runtime::HasCurrent())
        Runtime::Current().GetSubsystem<PrefsFrameHook>();
}

void PrefsStore::DetachHook(PrefsFrameHook* hook) {
    // A hook that has already been replaced must not unregister its successor.
    if (m_hook == hook)
        m_hook = nullptr;
}

bool PrefsStore::CommitPending() {
    if (!HasPendingChanges())
        return true;
    // Without a database the table is the store: tombstones are dropped and the call counts as a
    // success.
    if (!m_database.IsOpen()) {
        FinishCommit();
        return true;
    }
    bool ok = m_database.Begin();
    // Runs before the single keys, so after EraseAll() and a write of "a" the store ends up
    // holding just "a".
    if (ok && m_eraseAllPending)
        ok = m_database.EraseAll();
    for (size_t i = 0; ok && i < m_changed.size(); ++i) {
        const Table::value_type& node = *m_changed[i];
        ok = node.second.present ? m_database.Upsert(node.first, node.second.value) : m_database.Erase(node.first);
    }
    if (ok)
        ok = m_database.Commit();
    if (!ok) {
        // Keep everything pending: the next commit carries this frame's changes and its own, whole.
        const std::string reason = m_database.LastError();
        // The message is copied first because the rollback is itself a database call and could
        // replace it.
        m_database.Rollback();
        SetNotSaved("saving fails (" + reason + ")");
        if (!m_commitFailing)
            Log::Error("PREFS: cannot save " + std::to_string(m_changed.size()) + " changed keys to '" +
                       m_database.Path() + "' (" + reason + "); keeping them and trying again next frame");
        m_commitFailing = true;
        return false;
    }
    if (m_commitFailing) {
        SetNotSaved("");
        Log::Info("PREFS: saving to '" + m_database.Path() + "' works again");
    }
    m_commitFailing = false;
    FinishCommit();
    SyncCommittedPrefs();
    return true;
}

void PrefsStore::FinishCommit() {
    for (Table::value_type* node : m_changed) {
        if (node->second.present) {
            node->second.changed = false;
        } else {
            // Erasing a node leaves pointers to the others valid, and as each key is listed once,
            // a freed node is not visited again.
            m_values.erase(m_values.find(std::string_view(node->first)));
        }
    }
    m_changed.clear();
    m_eraseAllPending = false;
}

bool PrefsStore::Save() {
    // Save() is the moment that must not lose anything: it may wait a while for a lock.
    m_database.SetPatient(true);
    const bool committed = CommitPending();
    m_database.SetPatient(false);
    if (!committed)
        return false;
    // An in-memory store has nothing to sync, so true here does not mean the data is on disk;
    // IsPersistent() tells the two apart.
    if (!m_database.IsOpen())
        return true;
    // Reached even when nothing was pending, because earlier frame commits may not have been
    // synced yet.
    if (!m_database.Checkpoint()) {
        Log::Error("PREFS: cannot write '" + m_database.Path() + "' through to disk (" + m_database.LastError() +
                   "); the changes are committed and kept in its journal");
        return false;
    }
    return true;
}

}  // namespace ry
