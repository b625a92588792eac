// Prefs: the preferences store, where everything the game remembers between runs lives.
//
// Integers, floats and strings by key, each read with a default for an absent key. Reads see the
// current values at once (also changes not yet committed); changes are committed to disk in one
// SQLite transaction per frame, at the end of the frame, so a crash loses at most the frame in
// progress and never keeps half of one (coins spent and a level raised are saved together or not
// at all). Save() commits at once and makes everything durable; pausing the application does the
// same, and Close() or the runtime's end commits what is left.
//
// Kinds: SetInt / SetFloat / SetString store a value of that kind, replacing a value of another
// kind. GetFloat of an int key gives the number as a float and GetInt of a float key gives the
// nearest integer (a saved number reads as that number whichever way it was stored); a string
// never reads as a number, nor a number as a string: the default comes back. HasKey is true for a
// key of any kind. NaN cannot be stored (SetFloat refuses it with a logged error).
//
// Storage: one SQLite database per profile, "prefs.db" in the profile's directory (by default
// DefaultDirectory(): $XDG_DATA_HOME/ryvane/, else ~/.local/share/ryvane/). Until Open() succeeds
// the store lives in memory only, as it does in tests and tools that never open one, and when the
// profile cannot be used (the reason is logged, "PREFS: ...", and NotSavedReason() says it for the
// screen). Only a damaged or foreign store file is moved aside under a new name, never overwritten
// or deleted; a full disk, missing permissions or a lock leave the file as it is. One process of
// the game per profile: a second one finds the profile in use (ProfileInUse()).
//
// Depends on: SQLite 3 (engine/prefs only), engine/core (Runtime frame hook, Log). One thread: the
// game's main thread.
#pragma once

#include <string>
#include <string_view>

namespace ry {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits every pending change now and writes the store through to disk. False (logged) when
    // that failed; the changes then stay pending and are retried with the next commit.
    static bool Save();

    // Opens the profile in `directory` (created when missing), closing the current store first.
    // True when the store is backed by its file; false, with the reason logged, when the game
    // plays on with an empty in-memory store.
    static bool Open(const std::string& directory);
    // Commits what is pending and closes the store file. The store is then empty and in memory.
    static void Close();

    // $XDG_DATA_HOME/ryvane/ (an absolute XDG_DATA_HOME only), else $HOME/.local/share/ryvane/;
    // "" when neither is known. Open() creates it.
    static std::string DefaultDirectory();
    // True while a store file backs the values.
    static bool IsPersistent();
    // Why progress is not being saved, in a few words for the player ("the disk is full",
    // "another copy of Ryvane is playing on this profile"); "" while it is saved. Also set while
    // commits to an open store keep failing.
    static std::string NotSavedReason();
    // The last Open() found the profile held by another process of the game.
    static bool ProfileInUse();
    // The open store file ("" when in memory).
    static std::string StorePath();
};

}  // namespace ry
