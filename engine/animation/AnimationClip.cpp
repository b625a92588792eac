/*
 * Turns the JSON text of an animation clip into keys and events, keeps each loaded clip in memory,
 * and works out a clip's values at a given time. Load maps a name to a content file, reads it,
 * hands the text to FromJson and stores the result in a cache shared by the whole program.
 * FromJson passes one Parse context down through the track, key and event readers; they append to
 * its error list and carry on, so one pass can report several mistakes, and a clip comes back only
 * if that list did not grow. The sampling functions need no cache: they take a key list, find the
 * neighbouring keys through a cursor and interpolate, except for active keys, which hold their
 * value. They rely on what the readers enforce, namely key times in rising order and rotations of
 * unit length.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/content/JsonRead.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace ry {

using Json = nlohmann::json;

namespace {

// Key times may overshoot the length by this much (rounding in exported files).
constexpr float kTimeSlack = 1e-4f;
// Rotation keys further apart than 90 degrees (the cosine of half of it) are interpolated in two
// halves (see InterpolateRotation).
constexpr float kWideKeyGap = 0.70710678f;

// Parsing context: the file label and the errors found so far.
struct Parse {
    std::string file;
    // Borrowed from the caller of FromJson. Error uses it without a null test, so it must be set
    // before any reader runs.
    std::vector<ContentError>* errors = nullptr;
    void Error(const std::string& field, const std::string& message) const {
        errors->push_back({file, "", field, message});
    }
};

// Leaves out untouched on failure. The 1e30 limit keeps later arithmetic finite: two accepted
// values differ by at most 2e30, far inside the range of a float, so the b - a of an interpolation
// cannot overflow.
bool ReadFinite(const Json& j, float& out) {
    float f = 0.0f;
    if (JsonRead::Float(j, f) != JsonRead::Number::Ok || std::fabs(f) > 1e30f)
        return false;
    out = f;
    return true;
}

// The element count must match exactly, which lets callers tell [x, y, z] from [x, y, z, w] by
// trying one size and then the other. A wrong size leaves out as it was; a bad element part-way
// leaves the earlier ones already written.
bool ReadNumbers(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReadFinite(j[i], out[i]))
            return false;
    return true;
}

// Checks the [time, value] shape of key `i` and its time; the value is read by the caller.
bool ReadKeyTime(const Parse& p, const Json& key, const std::string& field, float length, float previous, float& time) {
    if (!key.is_array() || key.size() != 2) {
        p.Error(field, "expected a key [time, value]");
        return false;
    }
    if (!ReadFinite(key[0], time)) {
        p.Error(field, "the key time is not a number");
        return false;
    }
    if (time < 0.0f || time > length + kTimeSlack) {
        p.Error(field, "key time " + std::to_string(time) + " lies outside 0.." + std::to_string(length));
        return false;
    }
    // Snapping to the length comes before the order check, because previous was snapped too. With
    // length 1, keys at 1.00008 and 1.00003 both become 1 and pass; comparing the raw times would
    // report them as going backwards. Equal times are accepted.
    time = std::min(time, length);
    if (time < previous) {
        p.Error(field, "key times go backwards");
        return false;
    }
    return true;
}

// Returns the address of j itself, so the result lives only as long as the caller's Json. An empty
// array counts as an error, not as "no keys": a property that is not animated has to be left out
// of the track.
const Json* KeyArray(const Parse& p, const Json& j, const std::string& field) {
    if (!j.is_array() || j.empty()) {
        p.Error(field, "expected an array of keys [[time, value], ...]");
        return nullptr;
    }
    return &j;
}

// A faulty key is reported and skipped so that the rest are still checked. The shortened list
// never reaches a clip, since ReadTrack drops a track that caused an error.
void ReadVectorKeys(const Parse& p, const Json& j, const std::string& field, float length,
                    std::vector<AnimationClip::VectorKey>& out) {
    const Json* keys = KeyArray(p, j, field);
    if (!keys)
        return;
    float previous = 0.0f;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string f = field + "[" + std::to_string(i) + "]";
        AnimationClip::VectorKey k;
        if (!ReadKeyTime(p, (*keys)[i], f, length, previous, k.time))
            continue;
        float v[3];
        if (!ReadNumbers((*keys)[i][1], 3, v)) {
            p.Error(f, "expected [time, [x, y, z]]");
            continue;
        }
        k.value = Vector3(v[0], v[1], v[2]);
        // Moves on only once the whole key is accepted, so a key with a bad value does not also
        // make its successors look out of order.
        previous = k.time;
        out.push_back(k);
    }
}

// Every stored rotation has unit length, as InterpolateRotation expects. Signs are chained: each
// key is compared with the last one stored, after that one's own flip, so all neighbours in the
// list have a dot product of zero or more.
void ReadRotationKeys(const Parse& p, const Json& j, const std::string& field, float length,
                      std::vector<AnimationClip::RotationKey>& out) {
    const Json* keys = KeyArray(p, j, field);
    if (!keys)
        return;
    float previous = 0.0f;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string f = field + "[" + std::to_string(i) + "]";
        AnimationClip::RotationKey k;
        if (!ReadKeyTime(p, (*keys)[i], f, length, previous, k.time))
            continue;
        const Json& value = (*keys)[i][1];
        float v[4];
        // Three numbers are Euler angles in degrees, four are a quaternion in the file order x, y,
        // z, w. The Quaternion constructor takes w first, hence v[3] in front.
        if (ReadNumbers(value, 3, v)) {
            k.value = Math::Euler(v[0], v[1], v[2]);
        } else if (ReadNumbers(value, 4, v)) {
            const Quaternion q(v[3], v[0], v[1], v[2]);
            // The dot product is the squared length, so this turns away lengths below 1e-6, which
            // have no usable direction to normalise.
            if (Math::Dot(q, q) < 1e-12f) {
                p.Error(f, "a rotation quaternion of length zero");
                continue;
            }
            k.value = Math::Normalize(q);
        } else {
            p.Error(f, "expected [time, [x, y, z]] in Euler degrees or [time, [x, y, z, w]]");
            continue;
        }
        // Neighbouring keys in one hemisphere, so that interpolation never takes the long way.
        if (!out.empty() && Math::Dot(out.back().value, k.value) < 0.0f)
            k.value = -k.value;
        previous = k.time;
        out.push_back(k);
    }
}

// Writes straight into the track, even when a later key turns out bad; that is harmless because
// ReadTrack then discards the whole track.
void ReadColor(const Parse& p, const Json& j, const std::string& field, float length, AnimationClip::Track& track) {
    if (!j.is_object()) {
        p.Error(field, "expected { \"property\": \"_TintColor\", \"keys\": [[time, [r, g, b, a]], ...] }");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "property" && it.key() != "keys")
            p.Error(field + "." + it.key(), "unknown field");
    // contains has to be tested first: on a const Json, [] with an absent key is undefined
    // behaviour, not an error that could be caught.
    if (!j.contains("property") || !j["property"].is_string() || j["property"].get<std::string>().empty()) {
        p.Error(field + ".property", "expected the colour property name, such as \"_TintColor\"");
        return;
    }
    track.colorProperty = j["property"].get<std::string>();
    if (!j.contains("keys")) {
        p.Error(field + ".keys", "missing");
        return;
    }
    const std::string keysField = field + ".keys";
    const Json* keys = KeyArray(p, j["keys"], keysField);
    if (!keys)
        return;
    float previous = 0.0f;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string f = keysField + "[" + std::to_string(i) + "]";
        AnimationClip::ColorKey k;
        if (!ReadKeyTime(p, (*keys)[i], f, length, previous, k.time))
            continue;
        // Alpha starts at 1 and a three-number colour writes only the first three elements, so [r,
        // g, b] comes out opaque.
        float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (!ReadNumbers((*keys)[i][1], 4, v) && !ReadNumbers((*keys)[i][1], 3, v)) {
            p.Error(f, "expected [time, [r, g, b, a]]");
            continue;
        }
        k.value = Color(v[0], v[1], v[2], v[3]);
        previous = k.time;
        track.color.push_back(k);
    }
}

void ReadActiveKeys(const Parse& p, const Json& j, const std::string& field, float length,
                    std::vector<AnimationClip::ActiveKey>& out) {
    const Json* keys = KeyArray(p, j, field);
    if (!keys)
        return;
    float previous = 0.0f;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string f = field + "[" + std::to_string(i) + "]";
        AnimationClip::ActiveKey k;
        if (!ReadKeyTime(p, (*keys)[i], f, length, previous, k.time))
            continue;
        // Only true and false are accepted; 0 and 1 are errors. Without this test get<bool> would
        // throw on any other type.
        if (!(*keys)[i][1].is_boolean()) {
            p.Error(f, "expected [time, true or false]");
            continue;
        }
        k.value = (*keys)[i][1].get<bool>();
        previous = k.time;
        out.push_back(k);
    }
}

// Adds the track whole or not at all. An absent path is allowed and leaves the track's path at its
// initial value, while a path that is not a string is an error.
void ReadTrack(const Parse& p, const Json& j, const std::string& field, float length,
               std::vector<AnimationClip::Track>& out) {
    if (!j.is_object()) {
        p.Error(field, "a track is a record with a \"path\" and its keys");
        return;
    }
    static const std::set<std::string> keys = {"path", "position", "rotation", "scale", "color", "active"};
    // Counting from here means that only this track's own errors reject it; mistakes in earlier
    // tracks do not stop it from being checked to the end.
    const size_t before = p.errors->size();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key()))
            p.Error(field + "." + it.key(), "unknown field");
    AnimationClip::Track track;
    if (j.contains("path")) {
        if (j["path"].is_string())
            track.path = j["path"].get<std::string>();
        else
            p.Error(field + ".path", "expected a string such as \"Hips/Chest/ArmR\"");
    }
    if (j.contains("position"))
        ReadVectorKeys(p, j["position"], field + ".position", length, track.position);
    if (j.contains("rotation"))
        ReadRotationKeys(p, j["rotation"], field + ".rotation", length, track.rotation);
    if (j.contains("scale"))
        ReadVectorKeys(p, j["scale"], field + ".scale", length, track.scale);
    if (j.contains("color"))
        ReadColor(p, j["color"], field + ".color", length, track);
    if (j.contains("active"))
        ReadActiveKeys(p, j["active"], field + ".active", length, track.active);
    if (p.errors->size() != before)
        return;
    // Each key reader either stores a key or reports an error, so this point is reached with no
    // keys only when none of the five animated properties is present.
    if (track.position.empty() && track.rotation.empty() && track.scale.empty() && track.color.empty() &&
        track.active.empty()) {
        p.Error(field, "the track animates nothing (no position, rotation, scale, color or active keys)");
        return;
    }
    out.push_back(std::move(track));
}

// Uses the same slack and snapping as key times: with length 1, an event at 1.00005 is moved to 1.
// Events may stand in any order in the file, since FromJson sorts them afterwards.
void ReadEvent(const Parse& p, const Json& j, const std::string& field, float length,
               std::vector<AnimationClip::Event>& out) {
    if (!j.is_object()) {
        p.Error(field, "an event is a record { \"time\": seconds, \"call\": \"OperationName\" }");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "call")
            p.Error(field + "." + it.key(), "unknown field");
    AnimationClip::Event e;
    if (!j.contains("time") || !ReadFinite(j["time"], e.time)) {
        p.Error(field + ".time", "expected the time in seconds");
        return;
    }
    if (e.time < 0.0f || e.time > length + kTimeSlack) {
        p.Error(field + ".time", "time " + std::to_string(e.time) + " lies outside 0.." + std::to_string(length));
        return;
    }
    e.time = std::min(e.time, length);
    if (!j.contains("call") || !j["call"].is_string() || j["call"].get<std::string>().empty()) {
        p.Error(field + ".call", "expected the name of the operation to call");
        return;
    }
    e.call = j["call"].get<std::string>();
    out.push_back(std::move(e));
}

// Owns every clip that Load hands out as a raw pointer. Nothing here removes or replaces an entry,
// and that is what keeps those pointers valid; code that reloads or evicts clips would have to
// deal with the pointers already given out.
struct ClipCache {
    std::unordered_map<std::string, std::unique_ptr<AnimationClip>> clips;  // by file
    // Also holds "name:" followed by the name for names that Load refused, so that they too are
    // logged once.
    std::set<std::string> failed;                                           // files logged once
};

// Built on first use and kept until the program ends. The language guards only the construction;
// lookups and inserts take no lock, so Load must not run on two threads at once.
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

// The caller owns the result, and the errors are appended to the caller's list. Parsing stops
// early in three cases: text that is not JSON, a root that is not an object, and a missing or
// unusable length, against which all key and event times are checked. Any other mistake is noted
// and reading goes on to the end.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& fileLabel,
                                                       std::vector<ContentError>& errors) {
    // The list may already hold errors from elsewhere; only those added after this point make the
    // clip fail.
    const size_t before = errors.size();
    Parse p{fileLabel, &errors};
    Json root;
    std::string parseError;
    if (!JsonRead::Parse(text, root, parseError)) {
        p.Error("", parseError);
        return nullptr;
    }
    if (!root.is_object()) {
        p.Error("", "a clip is a record { \"name\", \"length\", \"tracks\", ... }");
        return nullptr;
    }
    static const std::set<std::string> keys = {"name", "length", "wrap", "tracks", "events"};
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!keys.count(it.key()))
            p.Error(it.key(), "unknown field");

    auto clip = std::make_unique<AnimationClip>();
    clip->m_path = fileLabel;
    clip->m_file = fileLabel;
    // contains goes first here for another reason than in the readers: root is not const, and []
    // would insert a null member under a missing key.
    if (!root.contains("name") || !root["name"].is_string() || root["name"].get<std::string>().empty())
        p.Error("name", "expected the clip's name");
    else
        clip->m_name = root["name"].get<std::string>();
    if (!root.contains("length") || !ReadFinite(root["length"], clip->m_length) || !(clip->m_length > 0.0f)) {
        p.Error("length", "expected the length in seconds, above 0");
        return nullptr;  // nothing else can be checked without it
    }
    if (root.contains("wrap")) {
        int value = 0;
        if (!root["wrap"].is_string() || !EnumTraits<WrapMode>::Info().ValueOf(root["wrap"].get<std::string>(), value))
            p.Error("wrap", "expected one of Once, Loop, PingPong, ClampForever, Default");
        else
            clip->m_wrap = static_cast<WrapMode>(value);
    }
    if (root.contains("tracks")) {
        if (!root["tracks"].is_array()) {
            p.Error("tracks", "expected an array of tracks");
        } else {
            for (size_t i = 0; i < root["tracks"].size(); ++i)
                ReadTrack(p, root["tracks"][i], "tracks[" + std::to_string(i) + "]", clip->m_length, clip->m_tracks);
        }
    }
    if (root.contains("events")) {
        if (!root["events"].is_array()) {
            p.Error("events", "expected an array of events");
        } else {
            for (size_t i = 0; i < root["events"].size(); ++i)
                ReadEvent(p, root["events"][i], "events[" + std::to_string(i) + "]", clip->m_length, clip->m_events);
            // The stable sort keeps the file order of events that share a time: A at 0.5, B at 0.2
            // and C at 0.5 end up as B, A, C.
            std::stable_sort(clip->m_events.begin(), clip->m_events.end(),
                             [](const Event& a, const Event& b) { return a.time < b.time; });
        }
    }
    if (errors.size() != before)
        return nullptr;
    return clip;
}

// Returns a clip owned by the cache, or null. The first failure for a file is logged and
// remembered, so later calls return null quietly without touching the disk, and a file repaired
// while the program runs is not read again.
const AnimationClip* AnimationClip::Load(const std::string& name) {
    ClipCache& cache = Cache();
    if (!Resources::IsSafePath(name)) {
        // insert reports true only for a name not seen before, which limits the message to one per
        // name.
        if (cache.failed.insert("name:" + name).second)
            Log::Error("CONTENT: bad clip name '" + name + "'");
        return nullptr;
    }
    const std::string file = Resources::PathInContent("clips/" + name + ".json");
    if (auto it = cache.clips.find(file); it != cache.clips.end())
        return it->second.get();
    if (cache.failed.count(file))
        return nullptr;
    std::string text;
    std::string reason;
    const RegularFile::Status status = RegularFile::Read(file, JsonRead::kMaxFileBytes, text, reason);
    if (status != RegularFile::Status::Ok) {
        cache.failed.insert(file);
        if (status == RegularFile::Status::Missing)
            Log::Error("CONTENT: missing clip '" + name + "' (" + file + ")");
        else
            Log::Error("CONTENT: broken clip '" + name + "': " + file + " " + reason);
        return nullptr;
    }
    std::vector<ContentError> errors;
    std::unique_ptr<AnimationClip> clip = FromJson(text, file, errors);
    if (!clip) {
        cache.failed.insert(file);
        for (const ContentError& e : errors)
            Log::Error("CONTENT: " + e.Text());
        return nullptr;
    }
    // FromJson set both the path and the file to the label it was given. Here the path becomes the
    // name the clip was asked for, while the file keeps its location on disk.
    clip->m_path = name;
    // Taken before the move, which leaves clip null.
    const AnimationClip* raw = clip.get();
    cache.clips.emplace(file, std::move(clip));
    return raw;
}

// Looks only for the file, without parsing it or consulting the cache, so it can be true for a
// clip that Load then rejects as broken.
bool AnimationClip::Exists(const std::string& name) {
    return Resources::IsSafePath(name) && RegularFile::Exists(Resources::PathInContent("clips/" + name + ".json"));
}

Vector3 AnimationClip::SampleVector(const std::vector<VectorKey>& keys, float time) {
    KeyCursor cursor;
    return SampleVectorAt(keys, time, cursor);
}

// The interpolated value is only nearly of unit length, so this form normalises it for callers
// that use it directly. Like its three siblings it starts from a fresh cursor, so nothing carries
// over between calls.
Quaternion AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float time) {
    KeyCursor cursor;
    return Math::Normalize(SampleRotationToMix(keys, time, cursor));
}

Color AnimationClip::SampleColor(const std::vector<ColorKey>& keys, float time) {
    KeyCursor cursor;
    return SampleColorAt(keys, time, cursor);
}

bool AnimationClip::SampleActive(const std::vector<ActiveKey>& keys, float time) {
    KeyCursor cursor;
    return SampleActiveAt(keys, time, cursor);
}

// Seek gives the index of the key that ends the current gap: 0 means before the first key and
// keys.size() past the last, where the end value is held. With keys 0 at time 0 and 10 at time 2,
// time 0.5 gives i = 1, u = 0.25 and the value 2.5. An empty list gives zero, even where the keys
// stand for scales.
Vector3 AnimationClip::SampleVectorAt(const std::vector<VectorKey>& keys, float time, KeyCursor& cursor) {
    if (keys.empty())
        return Vector3(0.0f);
    const size_t i = cursor.Seek(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const VectorKey& a = keys[i - 1];
    const VectorKey& b = keys[i];
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

// Leaves out the final normalisation, so a result between two keys may be off unit length by about
// a thousandth. A caller that needs an exact unit quaternion has to normalise it, as
// SampleRotation does.
Quaternion AnimationClip::SampleRotationToMix(const std::vector<RotationKey>& keys, float time, KeyCursor& cursor) {
    if (keys.empty())
        return Math::Identity();
    const size_t i = cursor.Seek(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const RotationKey& a = keys[i - 1];
    const RotationKey& b = keys[i];
    return InterpolateRotation(a.value, b.value, (time - a.time) / (b.time - a.time), true);
}

// Expects unit quaternions and u from 0 to 1. With nearUnit false the result keeps the shorter
// length of a straight blend, down to about 0.924 half-way between keys 90 degrees apart, and the
// caller must normalise it.
Quaternion AnimationClip::InterpolateRotation(const Quaternion& a, const Quaternion& b, float u, bool nearUnit) {
    // Keys of one track are stored in one hemisphere already; keys from elsewhere may not be.
    float d = glm::dot(a, b);
    Quaternion from = a;
    // q and -q are the same rotation, so flipping b picks the shorter way round. The result can
    // therefore end at -b instead of b.
    Quaternion to = d < 0.0f ? -b : b;
    d = std::fabs(d);
    // Keys more than 90 degrees apart (a bow arm's swing; under 2 % of the shipped key gaps) are
    // cut in two at the exact half-way rotation, the normalised sum, so the fit below only ever
    // sees gaps up to 90 degrees.
    if (d < kWideKeyGap) {
        const Quaternion sum = from + to;  // length at least the square root of 2 here
        const Quaternion half = sum * (1.0f / std::sqrt(glm::dot(sum, sum)));
        // Stretches u over the chosen half: 0.25 becomes 0.5 of the first half and 0.75 becomes
        // 0.5 of the second. At exactly 0.5 the second half starts at 0, which is the half-way
        // rotation itself, so the two parts join without a jump.
        if (u < 0.5f) {
            to = half;
            u *= 2.0f;
        } else {
            from = half;
            u = 2.0f * u - 1.0f;
        }
        // The fit and the length correction below both need the cosine for the gap now in use. For
        // keys 120 degrees apart d goes from 0.5 to about 0.866, that of a 60 degree gap.
        d = glm::dot(from, to);
    }
    // A linear interpolation between two unit quaternions turns slowly near the keys and fast in
    // the middle; bending the fraction by k u (u - 1/2) (u - 1), zero at both keys and half-way,
    // evens the rate out. The best k for each angle, fitted by least squares as a quadratic in the
    // cosine of the half-angle d over 4..180 degree key spacings.
    const float k = 0.9308095f + d * (-1.2413030f + d * 0.3134231f);
    // For keys 90 degrees apart k is about 0.21, so u = 0.25 is moved forward to about 0.26 and u
    // = 0.75 back to about 0.74, making up for the slow turning near the keys.
    const float s = u + k * u * (u - 0.5f) * (u - 1.0f);
    const float sa = 1.0f - s;
    Quaternion q(from.w * sa + to.w * s, from.x * sa + to.x * s, from.y * sa + to.y * s, from.z * sa + to.z * s);
    if (nearUnit) {
        // |q|^2 = 1 - 2h with h = s (1 - s) (1 - d): 1 / |q| = 1 + h + 1.5 h^2 + ...
        const float h = s * (1.0f - s) * (1.0f - d);
        // The series is cut after the h squared term, which is enough because d is at least about
        // 0.707 here. In the worst case, half-way across 90 degrees, h is about 0.073 and the
        // scale about 1.081, which brings a length of 0.924 to about 0.999. Without the split
        // above, h could grow too large for this.
        const float scale = 1.0f + h * (1.0f + 1.5f * h);
        q = Quaternion(q.w * scale, q.x * scale, q.y * scale, q.z * scale);
    }
    return q;
}

// Blends the four channels linearly, alpha included, and holds the end colours outside the keys.
// An empty list gives white.
Color AnimationClip::SampleColorAt(const std::vector<ColorKey>& keys, float time, KeyCursor& cursor) {
    if (keys.empty())
        return Color::White();
    const size_t i = cursor.Seek(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const ColorKey& a = keys[i - 1];
    const ColorKey& b = keys[i];
    const float u = (time - a.time) / (b.time - a.time);
    return Color(a.value.r + (b.value.r - a.value.r) * u, a.value.g + (b.value.g - a.value.g) * u,
                 a.value.b + (b.value.b - a.value.b) * u, a.value.a + (b.value.a - a.value.a) * u);
}

// Flags step instead of blending: each key holds until the next one, and the first also covers the
// time before it. With true at 0 and false at 0.5, time 0.3 gives i = 1 and reads keys[0], true;
// time 0.6 gives i = 2 and reads keys[1], false. Past the last key i - 1 is the last index, so
// that end needs no case of its own.
bool AnimationClip::SampleActiveAt(const std::vector<ActiveKey>& keys, float time, KeyCursor& cursor) {
    if (keys.empty())
        return true;
    const size_t i = cursor.Seek(keys, time);
    return i == 0 ? keys.front().value : keys[i - 1].value;
}

}  // namespace ry
