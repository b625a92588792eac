/*
 * The key and store functions forward to the single PrefsStore instance and hold no state
 * themselves. Getters look up the entry by key and let its kind decide which field is read or
 * converted; setters fetch a writable entry and fill in the kind together with the matching field.
 * DefaultDirectory stands apart: it works out a path from the environment and the user database,
 * and opens nothing.
 */
#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace ry {
namespace {

// Rounds halves away from zero (2.5 gives 3, -2.5 gives -3) and clamps first, since a float can
// lie far outside int, infinities included. The upper bound is 2^31 because INT_MAX itself has no
// exact float.
int NearestInt(float value) {
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(std::lround(value));
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // sysconf gives -1 when it knows no limit, hence the fallback size. The strings in entry point
    // into buffer, so the path must be copied into the result before buffer goes away.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const PrefsValue* v = PrefsStore::Instance().Find(key);
    if (!v)
        return defaultValue;
    switch (v->kind) {
        case PrefsKind::Int:
            return v->intValue;
        case PrefsKind::Float:
            return NearestInt(v->floatValue);
        case PrefsKind::String:
            break;
    }
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const PrefsValue* v = PrefsStore::Instance().Find(key);
    if (!v)
        return defaultValue;
    switch (v->kind) {
        case PrefsKind::Int:
            return static_cast<float>(v->intValue);
        case PrefsKind::Float:
            return v->floatValue;
        case PrefsKind::String:
            break;
    }
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const PrefsValue* v = PrefsStore::Instance().Find(key);
    if (!v || v->kind != PrefsKind::String)
        return std::string(defaultValue);
    return v->stringValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    // The entry may have held another kind. Its old field can stay behind, because readers look
    // only at the field that kind selects.
    PrefsValue& v = PrefsStore::Instance().Write(key);
    v.kind = PrefsKind::Int;
    v.intValue = value;
}

void Prefs::SetFloat(std::string_view key, float value) {
    // Tested before Write, so a refused value neither creates nor changes an entry.
    if (std::isnan(value)) {
        Log::Error("PREFS: SetFloat('" + std::string(key) + "') was given NaN; the key keeps its previous value");
        return;
    }
    PrefsValue& v = PrefsStore::Instance().Write(key);
    v.kind = PrefsKind::Float;
    v.floatValue = value;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    PrefsValue& v = PrefsStore::Instance().Write(key);
    v.kind = PrefsKind::String;
    v.stringValue.assign(value.data(), value.size());
}

bool Prefs::HasKey(std::string_view key) {
    return PrefsStore::Instance().Find(key) != nullptr;
}
void Prefs::DeleteKey(std::string_view key) {
    PrefsStore::Instance().Erase(key);
}
void Prefs::DeleteAll() {
    PrefsStore::Instance().EraseAll();
}
bool Prefs::Save() {
    return PrefsStore::Instance().Save();
}
bool Prefs::Open(const std::string& directory) {
    return PrefsStore::Instance().Open(directory);
}
void Prefs::Close() {
    PrefsStore::Instance().Close();
}
bool Prefs::IsPersistent() {
    return PrefsStore::Instance().IsPersistent();
}

std::string Prefs::NotSavedReason() {
    return PrefsStore::Instance().NotSavedReason();
}

bool Prefs::ProfileInUse() {
    return PrefsStore::Instance().ProfileInUse();
}

std::string Prefs::StorePath() {
    PrefsStore& store = PrefsStore::Instance();
    return store.IsPersistent() ? store.Path() : std::string();
}

std::string Prefs::DefaultDirectory() {
    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        // The leading slash tested above means dir is not empty, so back() is valid. "/data" and
        // "/data/" both give "/data/ryvane/".
        std::string dir(xdg);
        if (dir.back() != '/')
            dir += '/';
        return dir + "ryvane/";
    }
    std::string home = HomeDirectory();
    if (home.empty())
        return {};
    if (home.back() != '/')
        home += '/';
    return home + ".local/share/ryvane/";
}

}  // namespace ry
