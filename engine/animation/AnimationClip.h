// AnimationClip: a keyframed animation loaded from content/clips/<path>.json and referenced in
// content as "clip:<path>". Clips are shared, read-only and live for the whole run (one cache).
//
// File format:
//
//   { "name": "attackX",            the state name on an animation player (required)
//     "length": 0.55,               seconds, above 0 (required)
//     "wrap": "Once",               Once | Loop | PingPong | ClampForever | Default (optional;
//                                   Default or absent: the player's own wrap mode decides)
//     "tracks": [                   optional
//       { "path": "Hips/Chest/ArmR",   slash path below the animated object; "" or absent: the
//                                      animated object itself
//         "position": [[0, [0, 1, 0]], [0.5, [0, 1.2, 0]]],   local position keys [time, [x, y, z]]
//         "rotation": [[0, [0, 0, -20]], [0.23, [0, 90, -80]]],  local rotation keys, Euler degrees
//                                      (or [x, y, z, w] quaternions); keys more than 180 degrees
//                                      apart turn the short way: add keys in between for spins
//         "scale": [[0, [1, 1, 1]]],                        local scale keys
//         "color": { "property": "_TintColor", "keys": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]] },
//                                      a material colour of a renderer on that object
//         "active": [[0, true], [0.4, false]] } ],          the object's active flag (steps)
//     "events": [ { "time": 0.1, "call": "SoundPlayMiss" } ] }   an operation called by name on
//                                      the animated object's components when the time is passed
//
// Key times lie in 0..length and never go backwards; values between keys are interpolated
// linearly (rotations at an even turning rate, as spherical interpolation would: see
// InterpolateRotation); before the first key the first value holds, after the last key the last.
// Every error names the file and the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/KeyCursor.h"
#include "engine/animation/WrapMode.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/math/Math.h"

namespace ry {

class AnimationClip {
public:
    struct VectorKey {
        float time = 0.0f;
        Vector3 value{0.0f, 0.0f, 0.0f};
    };
    struct RotationKey {
        float time = 0.0f;
        Quaternion value{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ColorKey {
        float time = 0.0f;
        Color value;
    };
    struct ActiveKey {
        float time = 0.0f;
        bool value = true;
    };
    struct Track {
        std::string path;  // below the animated object; "" is the object itself
        std::vector<VectorKey> position;
        std::vector<RotationKey> rotation;
        std::vector<VectorKey> scale;
        std::string colorProperty;  // "_Color", "_TintColor"; empty when there are no colour keys
        std::vector<ColorKey> color;
        std::vector<ActiveKey> active;
    };
    struct Event {
        float time = 0.0f;
        std::string call;  // operation name (Component::Invocable)
    };

    // The clip at content/clips/<name>.json, loaded once; null (and one logged error) when the
    // file is missing or broken.
    static const AnimationClip* Load(const std::string& name);
    // True when the file for `name` is there (whether or not it loads).
    static bool Exists(const std::string& name);
    // Parses clip text; null with errors naming `fileLabel` and the field (tools, tests, benches).
    static std::unique_ptr<AnimationClip> FromJson(const std::string& text, const std::string& fileLabel,
                                                   std::vector<ContentError>& errors);

    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }  // resource name ("hero/idle"), or the label
    const std::string& File() const { return m_file; }
    float Length() const { return m_length; }
    WrapMode Wrap() const { return m_wrap; }
    const std::vector<Track>& Tracks() const { return m_tracks; }
    const std::vector<Event>& Events() const { return m_events; }  // sorted by time

    static Vector3 SampleVector(const std::vector<VectorKey>& keys, float time);
    static Quaternion SampleRotation(const std::vector<RotationKey>& keys, float time);  // unit length
    static Color SampleColor(const std::vector<ColorKey>& keys, float time);
    static bool SampleActive(const std::vector<ActiveKey>& keys, float time);

    // The same, starting from where `cursor` last landed (see KeyCursor); the player keeps one
    // cursor per key list per state.
    static Vector3 SampleVectorAt(const std::vector<VectorKey>& keys, float time, KeyCursor& cursor);
    static Color SampleColorAt(const std::vector<ColorKey>& keys, float time, KeyCursor& cursor);
    static bool SampleActiveAt(const std::vector<ActiveKey>& keys, float time, KeyCursor& cursor);
    // A rotation for mixing: within 0.1 % of unit length, so that it enters a weighted sum at its
    // weight; the sum is normalised once, when written.
    static Quaternion SampleRotationToMix(const std::vector<RotationKey>& keys, float time, KeyCursor& cursor);

    // Turns from `a` to `b` (unit quaternions) by the fraction u at an even rate, as spherical
    // interpolation does, without its arc cosine and sines: a linear interpolation whose fraction is
    // bent by a cubic fitted to the angle between the keys (keys over 90 degrees apart are first cut
    // in two). Against spherical interpolation it is off by at most 0.002 degrees for keys 30
    // degrees apart and 0.02 for any gap from 90 to 180 (a plain normalised linear interpolation:
    // 0.03, 0.9 at 90, 8 at 180). Takes the short way round. The result is near unit length, not
    // exactly (0.93 half-way between keys 90 degrees apart); with `nearUnit` the shortfall is made
    // up to within 0.1 % without a square root.
    static Quaternion InterpolateRotation(const Quaternion& a, const Quaternion& b, float u, bool nearUnit);

private:
    std::string m_name;
    std::string m_path;
    std::string m_file;
    float m_length = 0.0f;
    WrapMode m_wrap = WrapMode::Default;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
};

template <>
struct ResourceTraits<AnimationClip> {
    static constexpr bool kIsResource = true;
    static constexpr const char* kScheme = "clip";
    static const AnimationClip* Load(const std::string& name) { return AnimationClip::Load(name); }
    static bool Exists(const std::string& name) { return AnimationClip::Exists(name); }
};

}  // namespace ry
