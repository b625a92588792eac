// PrefsStore: the one live preferences table behind the static Prefs interface (internal to
// engine/prefs).
//
// Reads and writes go to the in-memory table, so a read always sees the current value, including
// changes of this frame that are not committed yet. Changed keys are remembered (each key once, by
// a pointer to its table node, which stays put when the table grows) and written in one
// transaction by CommitPending(): at the end of every frame, at Save(), at pause and at Close().
// A deleted key stays in the table as a tombstone until its deletion is committed.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsKeyHash.h"
#include "engine/prefs/PrefsValue.h"
#include "engine/prefs/ProfileLock.h"

namespace ry {

class PrefsFrameHook;

class PrefsStore {
public:
    static PrefsStore& Instance();

    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool Open(const std::string& directory);
    void Close();
    bool IsPersistent() const { return m_database.IsOpen(); }
    // Why progress is not being saved, for the player ("" while it is).
    const std::string& NotSavedReason() const { return m_notSavedReason; }
    bool ProfileInUse() const { return m_profileInUse; }
    // Changes whenever NotSavedReason() does (the frame hook shows it on screen).
    uint32_t NoticeVersion() const { return m_noticeVersion; }
    const std::string& Path() const { return m_database.Path(); }

    // Null when the key is absent (or deleted and not yet committed). Not const: the first use of
    // the store under a runtime joins its frame (see EnsureFrameHook).
    const PrefsValue* Find(std::string_view key);
    // The entry's value, ready to be overwritten; the key is marked changed.
    PrefsValue& Write(std::string_view key);
    void Erase(std::string_view key);
    void EraseAll();

    // Writes every pending change in one transaction. On failure the changes stay pending (and
    // are retried with the next commit), so a commit is always whole frames or nothing.
    bool CommitPending();
    // CommitPending, then syncs everything committed so far to disk.
    bool Save();
    bool HasPendingChanges() const { return m_eraseAllPending || !m_changed.empty(); }

    // The runtime's frame hook registers itself here while it lives.
    void AttachHook(PrefsFrameHook* hook) { m_hook = hook; }
    void DetachHook(PrefsFrameHook* hook);

private:
    struct Entry {
        PrefsValue value;
        bool present = true;  // false: a deletion waiting for its commit
        bool changed = false;
    };
    using Table = std::unordered_map<std::string, Entry, PrefsKeyHash, std::equal_to<>>;

    void MarkChanged(Table::value_type& node);
    void EnsureFrameHook();
    void FinishCommit();
    void SetNotSaved(std::string reason);

    Table m_values;
    std::vector<Table::value_type*> m_changed;  // keys changed since the last commit, each once
    bool m_eraseAllPending = false;             // DeleteAll since the last commit
    bool m_commitFailing = false;               // the last commit failed (logged once until it recovers)
    PrefsDatabase m_database;
    ProfileLock m_lock;
    std::string m_notSavedReason;  // "" while saving works, or while no profile was opened
    uint32_t m_noticeVersion = 0;
    bool m_profileInUse = false;
    PrefsFrameHook* m_hook = nullptr;
};

}  // namespace ry
