// Animation's private parts: the bound targets of its clips and the per-property mixing state.
// Included only by the animation player's own sources.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MaterialColorTarget.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {

// One animated property of one target (a bone's rotation, a renderer's "_TintColor"...), shared by
// every clip of the player that animates it, with the mixing state of the pose being built.
//
// The target is found once, when a clip is bound, and kept as a plain pointer: the pose reads and
// writes it without a handle lookup. The handles beside it are only for finding out, whenever an
// object has died somewhere (Object::DeathCount moved), which targets are gone.
struct Animation::Channel {
    enum Kind { kPosition = 0, kRotation = 1, kScale = 2, kColor = 3, kActive = 4 };
    int kind = kPosition;
    Transform* transform = nullptr;              // position, rotation, scale
    GameObject* object = nullptr;                // active flag
    Component* colorOwner = nullptr;             // colour: the renderer component...
    MaterialColorTarget* colorTarget = nullptr;  // ...seen as a colour target
    Ref<Component> targetHandle;                 // the transform, the object's transform, or the renderer
    std::string_view property;                   // colour property; points into the clip (clips never go)

    uint32_t poseStamp = 0;     // pose this mixing state belongs to
    uint32_t layerStamp = 0;    // layer the layer sums belong to
    bool alive = false;         // the target still exists (the pointers above are good)
    bool currentRead = false;   // `current` holds the property's value before this pose
    bool hasCurrent = false;    // colour: the target reported its current value
    bool hasReference = false;  // rotation: `reference` holds the first rotation mixed in
    Vector4 reference{0.0f};    // rotations are summed in its hemisphere
    float remaining = 1.0f;     // weight not yet taken by higher layers
    float layerWeight = 0.0f;
    Vector4 layerValue{0.0f};  // weighted sum of the layer being mixed
    Vector4 total{0.0f};       // mixed so far (rotations as x, y, z, w)
    Vector4 current{0.0f};     // the property's value before this pose (read only when needed)
    Vector4 additive{0.0f};
    Quaternion additiveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasAdditive = false;
    // What additive clips added in the last pose, taken off again before the next one so that
    // additive motion never piles up on a property no other clip sets.
    Vector4 appliedAdditive{0.0f};
    Quaternion appliedAdditiveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int64_t appliedFrame = -2;
    bool removedAdditive = false;     // this pose took an earlier additive offset off `current`
    float layerActiveWeight = -1.0f;  // active flag: heaviest state of the layer and its value
    bool layerActive = false;
    float activeWeight = -1.0f;  // active flag: heaviest share so far and its value
    bool activeValue = false;
};

// Channels of one track of a clip (-1: the track has no such keys, or its target is missing).
struct Animation::TrackBinding {
    int position = -1;
    int rotation = -1;
    int scale = -1;
    int color = -1;
    int active = -1;
};

// A clip bound to this player's objects: its tracks' channels and its events' receivers.
struct Animation::ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<TrackBinding> tracks;
    std::vector<Ref<Component>> eventTargets;  // receivers of every event, event after event
    std::vector<int> eventCalls;               // per receiver: the index of the operation it offers
    std::vector<uint32_t> eventFirst;          // event i's receivers: [eventFirst[i], eventFirst[i + 1])
    // No property of the clip is animated by two of its tracks: alone at full weight, each sample
    // is the property's whole value. -1 until first asked.
    int8_t oneTrackEach = -1;
};

template <class F>
void Animation::ForEachEnabledNamed(F&& fn) const {
    for (size_t word = 0; word < m_enabledNamed.size(); ++word) {
        uint64_t bits = m_enabledNamed[word];
        while (bits != 0) {
            const int bit = std::countr_zero(bits);
            fn(*m_states[word * 64 + static_cast<size_t>(bit)]);
            // Read again: fn may have switched on a state further along (or off one).
            bits = bit == 63 ? 0 : m_enabledNamed[word] & (~uint64_t{0} << (bit + 1));
        }
    }
}

}  // namespace ry
