// PrefsStorageSync: makes a committed store durable where the platform needs a step of its own
// (internal to engine/prefs). On the desktop SQLite's commit already is that step and this does
// nothing. In the browser the store file lives in emscripten's in-memory file system mounted over
// IndexedDB (IDBFS, loaded by the page before the game starts): after each commit that changed
// something the page copies the file system to IndexedDB, in one IndexedDB transaction, so a reload
// or a closed tab finds the last whole commit.
#pragma once

namespace ry {

void SyncCommittedPrefs();

}  // namespace ry
