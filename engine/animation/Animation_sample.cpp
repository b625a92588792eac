// Animation: binding clips to the animated objects, and mixing and writing the pose.
#include <cmath>
#include <cstdio>

#include "engine/animation/Animation.h"
#include "engine/animation/Animation_local.h"
#include "engine/core/Log.h"

namespace ry {

namespace {

// Channels with less weight left than this are hidden by the layers above.
constexpr float kHiddenWeight = 1e-6f;
// Key cursors per track of a clip, one per kind of key (Channel::Kind).
constexpr size_t kCursorsPerTrack = 5;

Vector4 ToVector4(const Vector3& v) {
    return Vector4(v.x, v.y, v.z, 0.0f);
}
Vector4 ToVector4(const Quaternion& q) {
    return Vector4(q.x, q.y, q.z, q.w);
}
Vector4 ToVector4(const Color& c) {
    return Vector4(c.r, c.g, c.b, c.a);
}
Quaternion ToQuaternion(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Color ToColor(const Vector4& v) {
    return Color(v.x, v.y, v.z, v.w);
}

// A rotation of unit length from a sum of rotations (x, y, z, w): one square root and one
// division; no rotation at all for a sum of (almost) nothing.
Quaternion UnitRotation(const Vector4& v) {
    const float lengthSquared = glm::dot(v, v);
    if (lengthSquared < 1e-24f)
        return Math::Identity();
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return Quaternion(v.w * inverse, v.x * inverse, v.y * inverse, v.z * inverse);
}

MaterialColorTarget* ColorTargetOf(GameObject& object, Component*& owner) {
    for (const auto& c : object.Components())
        if (auto* target = dynamic_cast<MaterialColorTarget*>(c.get())) {
            owner = c.get();
            return target;
        }
    owner = nullptr;
    return nullptr;
}

std::string Seconds(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g s", static_cast<double>(t));
    return text;
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------

void Animation::Rebind() {
    m_bindings.clear();
    m_channels.clear();
    for (auto& s : m_states)
        s->m_binding = -1;
    for (auto& c : m_copyStore)
        c->m_binding = -1;
    m_bindingsDirty = true;
}

void Animation::BindAll() {
    m_bindingsDirty = false;
    CheckTargets();
    for (auto& s : m_states)
        if (s->m_binding < 0)
            s->m_binding = BindClip(*s->m_clip);
    for (AnimationState* c : m_copies)
        if (c->m_binding < 0)
            c->m_binding = BindClip(*c->m_clip);
    // Scratch lists and key cursors sized once here, so that the frame itself allocates nothing
    // (a queued copy may take up any clip of the player).
    m_cursorCount = 0;
    for (const auto& b : m_bindings)
        m_cursorCount = std::max(m_cursorCount, b->tracks.size() * kCursorsPerTrack);
    for (auto& s : m_states)
        s->m_cursors.reserve(m_cursorCount);
    for (auto& c : m_copyStore)
        c->m_cursors.reserve(m_cursorCount);
    m_layerTouched.reserve(m_channels.size());
    m_frameTouched.reserve(m_channels.size());
    m_live.reserve(m_states.size() + m_copyStore.size() + 8);
    size_t events = 0;
    for (const auto& b : m_bindings)
        events += b->clip->Events().size();
    m_pendingEvents.reserve(events + 8);
}

bool Animation::TargetsPresent() const {
    Transform& root = GetTransform();
    const auto offered = [this](const std::string& call) {
        for (const auto& component : GetGameObject().Components())
            if (component->InvocableIndex(call) >= 0)
                return true;
        return false;
    };
    for (const auto& s : m_states) {
        if (s->m_binding >= 0)
            continue;
        const AnimationClip& c = *s->m_clip;
        for (const AnimationClip::Track& track : c.Tracks()) {
            Transform* target = track.path.empty() ? &root : root.Find(track.path);
            Component* colorOwner = nullptr;
            if (!target || (!track.color.empty() && !ColorTargetOf(target->GetGameObject(), colorOwner)))
                return false;
        }
        for (const auto& event : c.Events())
            if (!offered(event.call))
                return false;
    }
    return true;
}

int Animation::BindingIndexOf(const AnimationClip& c) const {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i]->clip == &c)
            return static_cast<int>(i);
    return -1;
}

// Targets are alive here (just found); a dead channel's pointer may be that of a new object at
// the same address, so only live channels are shared.
int Animation::ChannelFor(int kind, Transform* transform, GameObject* object, Component* colorOwner,
                          std::string_view property) {
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& ch = m_channels[i];
        if (ch.kind != kind || !ch.alive)
            continue;
        const bool same = (kind == Channel::kActive)  ? ch.object == object
                          : (kind == Channel::kColor) ? ch.colorOwner == colorOwner && ch.property == property
                                                      : ch.transform == transform;
        if (same)
            return static_cast<int>(i);
    }
    Channel ch;
    ch.kind = kind;
    ch.transform = transform;
    ch.object = object;
    ch.colorOwner = colorOwner;
    ch.colorTarget = colorOwner ? dynamic_cast<MaterialColorTarget*>(colorOwner) : nullptr;
    ch.targetHandle = Ref<Component>(colorOwner ? colorOwner
                                     : object   ? static_cast<Component*>(&object->GetTransform())
                                                : static_cast<Component*>(transform));
    ch.alive = true;
    ch.property = property;
    m_channels.push_back(ch);
    return static_cast<int>(m_channels.size() - 1);
}

// Some object died since the targets were last checked: find out which targets are gone. Dead
// targets stay dead (a new object of that name is taken up by Rebind).
void Animation::CheckTargets() {
    const uint64_t deaths = Object::DeathCount();
    if (deaths == m_checkedDeaths)
        return;
    m_checkedDeaths = deaths;
    for (Channel& ch : m_channels)
        if (ch.alive && !ch.targetHandle.Get()) {
            ch.alive = false;
            ch.transform = nullptr;
            ch.object = nullptr;
            ch.colorOwner = nullptr;
            ch.colorTarget = nullptr;
        }
}

int Animation::BindClip(const AnimationClip& c) {
    if (const int existing = BindingIndexOf(c); existing >= 0)
        return existing;
    auto binding = std::make_unique<ClipBinding>();
    binding->clip = &c;
    binding->tracks.resize(c.Tracks().size());
    Transform& root = GetTransform();
    const std::string& owner = GetGameObject().Name();
    for (size_t k = 0; k < c.Tracks().size(); ++k) {
        const AnimationClip::Track& track = c.Tracks()[k];
        TrackBinding& tb = binding->tracks[k];
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            Log::Error("ANIMATION: clip '" + c.Name() + "' (" + c.File() + ") animates '" + track.path + "', which '" +
                       owner + "' does not have");
            continue;
        }
        if (!track.position.empty())
            tb.position = ChannelFor(Channel::kPosition, target, nullptr, nullptr, {});
        if (!track.rotation.empty())
            tb.rotation = ChannelFor(Channel::kRotation, target, nullptr, nullptr, {});
        if (!track.scale.empty())
            tb.scale = ChannelFor(Channel::kScale, target, nullptr, nullptr, {});
        if (!track.color.empty()) {
            Component* colorOwner = nullptr;
            if (ColorTargetOf(target->GetGameObject(), colorOwner))
                tb.color = ChannelFor(Channel::kColor, nullptr, nullptr, colorOwner, track.colorProperty);
            else
                Log::Error("ANIMATION: clip '" + c.Name() + "' (" + c.File() + ") colours '" + track.colorProperty +
                           "' of '" + (track.path.empty() ? owner : track.path) + "', which has no renderer");
        }
        if (!track.active.empty())
            tb.active = ChannelFor(Channel::kActive, nullptr, &target->GetGameObject(), nullptr, {});
    }
    // Event receivers: the components of the animated object that offer the operation.
    const auto& events = c.Events();
    binding->eventFirst.resize(events.size() + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        binding->eventFirst[i] = static_cast<uint32_t>(binding->eventTargets.size());
        // The operation is looked up by name here, once; firing the event calls it by index.
        for (const auto& component : GetGameObject().Components())
            if (const int call = component->InvocableIndex(events[i].call); call >= 0) {
                binding->eventTargets.emplace_back(component.get());
                binding->eventCalls.push_back(call);
            }
        if (binding->eventFirst[i] == binding->eventTargets.size())
            Log::Error("ANIMATION: clip '" + c.Name() + "' (" + c.File() + ") calls '" + events[i].call + "' at " +
                       Seconds(events[i].time) + ", but no component of '" + owner + "' has that operation");
    }
    binding->eventFirst[events.size()] = static_cast<uint32_t>(binding->eventTargets.size());
    m_bindings.push_back(std::move(binding));
    return static_cast<int>(m_bindings.size() - 1);
}

// ---- the pose -----------------------------------------------------------------------------

void Animation::Sample() {
    EnsureBuilt();
    if (m_bindingsDirty)
        BindAll();
    SamplePose();
}

void Animation::SamplePose() {
    CheckTargets();
    m_live.clear();
    auto take = [&](AnimationState& s) {
        if (s.m_enabled && s.m_weight > 0.0f && s.m_binding >= 0)
            m_live.push_back(&s);
    };
    ForEachEnabledNamed(take);
    for (AnimationState* c : m_copies)
        take(*c);
    if (m_live.empty())
        return;
    if (m_live.size() == 1 && PoseOneState(*m_live.front()))
        return;
    // Highest layer first; equal layers keep their order. An insertion sort: few states, and no
    // temporary buffer as a stable library sort would take.
    for (size_t i = 1; i < m_live.size(); ++i) {
        AnimationState* s = m_live[i];
        size_t j = i;
        while (j > 0 && m_live[j - 1]->m_layer < s->m_layer) {
            m_live[j] = m_live[j - 1];
            --j;
        }
        m_live[j] = s;
    }
    ++m_poseStamp;
    m_poseFrame = FrameNow();
    m_frameTouched.clear();
    size_t i = 0;
    while (i < m_live.size()) {
        const int layer = m_live[i]->m_layer;
        ++m_layerStamp;
        m_layerTouched.clear();
        for (; i < m_live.size() && m_live[i]->m_layer == layer; ++i)
            MixState(*m_live[i]);
        FinishLayer();
    }
    ApplyChannels();
}

// First use of a channel in this pose starts its mixing state; first use in this layer clears the
// layer sums. False when the target is gone or the layers above hide it. The property's current
// value is not read here: a channel the clips cover fully never needs it (ReadCurrent).
bool Animation::TouchChannel(int index) {
    Channel& ch = m_channels[static_cast<size_t>(index)];
    if (ch.poseStamp != m_poseStamp) {
        ch.poseStamp = m_poseStamp;
        ch.remaining = 1.0f;
        ch.total = Vector4(0.0f);
        ch.additive = Vector4(0.0f);
        ch.additiveRotation = Math::Identity();
        ch.hasAdditive = false;
        ch.activeWeight = -1.0f;
        ch.currentRead = false;
        ch.hasReference = false;
        // An additive offset written by the previous pose (this frame or the last) comes off the
        // current value first.
        ch.removedAdditive = ch.alive && ch.appliedFrame >= m_poseFrame - 1 &&
                             (ch.appliedAdditive != Vector4(0.0f) || ch.appliedAdditiveRotation != Math::Identity());
        if (!ch.removedAdditive) {
            ch.appliedAdditive = Vector4(0.0f);
            ch.appliedAdditiveRotation = Math::Identity();
        }
        m_frameTouched.push_back(index);
    }
    if (!ch.alive)
        return false;
    if (ch.layerStamp != m_layerStamp) {
        ch.layerStamp = m_layerStamp;
        ch.layerWeight = 0.0f;
        ch.layerValue = Vector4(0.0f);
        ch.layerActiveWeight = -1.0f;
        m_layerTouched.push_back(index);
    }
    return ch.remaining > kHiddenWeight;
}

// Reads the property's value before this pose (once per pose, and only for a live channel whose
// clips leave some of it, or that additive clips touch), without the additive offset the previous
// pose put on.
void Animation::ReadCurrent(Channel& ch) const {
    if (ch.currentRead)
        return;
    ch.currentRead = true;
    switch (ch.kind) {
        case Channel::kPosition:
            ch.current = ToVector4(ch.transform->LocalPosition());
            break;
        case Channel::kRotation:
            ch.current = ToVector4(ch.transform->LocalRotation());
            break;
        case Channel::kScale:
            ch.current = ToVector4(ch.transform->LocalScale());
            break;
        case Channel::kColor: {
            Color c;
            ch.hasCurrent = ch.colorTarget->GetAnimatedColor(ch.property, c);
            ch.current = ToVector4(c);
            break;
        }
        default:
            return;
    }
    if (ch.removedAdditive) {
        if (ch.kind == Channel::kRotation)
            ch.current =
                ToVector4(Math::Normalize(ToQuaternion(ch.current) * Math::Inverse(ch.appliedAdditiveRotation)));
        else
            ch.current -= ch.appliedAdditive;
        ch.appliedAdditive = Vector4(0.0f);
        ch.appliedAdditiveRotation = Math::Identity();
    }
}

void Animation::MixState(AnimationState& s) {
    const ClipBinding& binding = *m_bindings[static_cast<size_t>(s.m_binding)];
    const AnimationClip& c = *s.m_clip;
    const float t = s.SampleTime();
    const float w = s.m_weight;
    const bool additive = s.m_blend == AnimationBlendMode::Additive;
    // Sized when the clips were bound; grows here only for a clip bound on its own (SampleAt).
    if (s.m_cursors.size() < c.Tracks().size() * kCursorsPerTrack)
        s.m_cursors.resize(c.Tracks().size() * kCursorsPerTrack);
    for (size_t k = 0; k < c.Tracks().size(); ++k) {
        const AnimationClip::Track& track = c.Tracks()[k];
        const TrackBinding& tb = binding.tracks[k];
        KeyCursor* cursors = &s.m_cursors[k * kCursorsPerTrack];
        if (tb.position >= 0 && TouchChannel(tb.position)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.position)];
            const Vector3 v = AnimationClip::SampleVectorAt(track.position, t, cursors[Channel::kPosition]);
            if (additive) {
                ch.additive += ToVector4(v - track.position.front().value) * (w * ch.remaining);
                ch.hasAdditive = true;
            } else {
                ch.layerWeight += w;
                ch.layerValue += ToVector4(v) * w;
            }
        }
        if (tb.rotation >= 0 && TouchChannel(tb.rotation)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.rotation)];
            const Quaternion q = AnimationClip::SampleRotationToMix(track.rotation, t, cursors[Channel::kRotation]);
            if (additive) {
                const Quaternion delta = Math::Inverse(track.rotation.front().value) * q;
                ch.additiveRotation = ch.additiveRotation * Math::Nlerp(Math::Identity(), delta, w * ch.remaining);
                ch.hasAdditive = true;
            } else {
                // Sum in one hemisphere (that of the first rotation mixed in), so opposite signs of
                // the same rotation never cancel out.
                Vector4 v = ToVector4(q);
                if (!ch.hasReference) {
                    ch.reference = v;
                    ch.hasReference = true;
                } else if (glm::dot(v, ch.reference) < 0.0f) {
                    v = -v;
                }
                ch.layerWeight += w;
                ch.layerValue += v * w;
            }
        }
        if (tb.scale >= 0 && TouchChannel(tb.scale)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.scale)];
            const Vector3 v = AnimationClip::SampleVectorAt(track.scale, t, cursors[Channel::kScale]);
            if (additive) {
                ch.additive += ToVector4(v - track.scale.front().value) * (w * ch.remaining);
                ch.hasAdditive = true;
            } else {
                ch.layerWeight += w;
                ch.layerValue += ToVector4(v) * w;
            }
        }
        if (tb.color >= 0 && TouchChannel(tb.color)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.color)];
            const Vector4 v = ToVector4(AnimationClip::SampleColorAt(track.color, t, cursors[Channel::kColor]));
            if (additive) {
                ch.additive += (v - ToVector4(track.color.front().value)) * (w * ch.remaining);
                ch.hasAdditive = true;
            } else {
                ch.layerWeight += w;
                ch.layerValue += v * w;
            }
        }
        if (tb.active >= 0 && !additive && TouchChannel(tb.active)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.active)];
            ch.layerWeight += w;
            if (w > ch.layerActiveWeight) {
                ch.layerActiveWeight = w;
                ch.layerActive = AnimationClip::SampleActiveAt(track.active, t, cursors[Channel::kActive]);
            }
        }
    }
}

// A layer takes up to all of the weight the layers above left; weights summing above 1 share it.
void Animation::FinishLayer() {
    for (int index : m_layerTouched) {
        Channel& ch = m_channels[static_cast<size_t>(index)];
        if (ch.layerWeight <= 0.0f)
            continue;
        const float share = std::min(ch.layerWeight, 1.0f);
        ch.total += ch.layerValue * (share / ch.layerWeight * ch.remaining);
        if (ch.kind == Channel::kActive && share * ch.remaining > ch.activeWeight) {
            ch.activeWeight = share * ch.remaining;
            ch.activeValue = ch.layerActive;
        }
        ch.remaining *= 1.0f - share;
    }
}

// What the layers left keeps the current value. A property only additive clips touched gets
// their sum on top of its current value. A channel the layers covered fully is written from the
// clips alone: its current value is never read.
void Animation::ApplyChannels() {
    for (int index : m_frameTouched) {
        Channel& ch = m_channels[static_cast<size_t>(index)];
        if (!ch.alive)
            continue;
        const bool mixed = ch.remaining < 1.0f - kHiddenWeight;
        if (!mixed && !ch.hasAdditive && !ch.removedAdditive)
            continue;
        const bool keepsCurrent = ch.remaining > 0.0f;
        if (keepsCurrent)
            ReadCurrent(ch);
        // Whatever offset the last pose added is gone now: taken off the current value, or
        // covered by the clips.
        ch.appliedAdditive = Vector4(0.0f);
        ch.appliedAdditiveRotation = Math::Identity();
        if (ch.hasAdditive) {
            m_additiveApplied = true;
            ch.appliedAdditive = ch.additive;
            ch.appliedAdditiveRotation = ch.additiveRotation;
            ch.appliedFrame = m_poseFrame;
        }
        switch (ch.kind) {
            case Channel::kPosition:
            case Channel::kScale: {
                Transform* t = ch.transform;
                const Vector4 v = (keepsCurrent ? ch.total + ch.current * ch.remaining : ch.total) + ch.additive;
                const Vector3 value(v.x, v.y, v.z);
                if (ch.kind == Channel::kPosition) {
                    if (value != t->LocalPosition())
                        t->SetLocalPosition(value);
                } else if (value != t->LocalScale()) {
                    t->SetLocalScale(value);
                }
                break;
            }
            case Channel::kRotation: {
                Transform* t = ch.transform;
                Vector4 sum = ch.total;
                if (keepsCurrent) {
                    Vector4 current = ch.current;
                    if (ch.hasReference && glm::dot(current, ch.reference) < 0.0f)
                        current = -current;
                    sum += current * ch.remaining;
                }
                // The one normalisation of the mixed rotation (the additive one is a product of
                // unit rotations).
                Quaternion q = UnitRotation(sum);
                if (ch.hasAdditive)
                    q = UnitRotation(ToVector4(q * ch.additiveRotation));
                if (q != t->LocalRotation())
                    t->SetLocalRotationUnit(q);
                break;
            }
            case Channel::kColor: {
                Vector4 v = ch.total;
                if (!mixed) {
                    v = ch.current;
                } else if (keepsCurrent) {
                    // A target that cannot report its colour gets the mix of the clips alone.
                    v = ch.hasCurrent ? ch.total + ch.current * ch.remaining : ch.total / (1.0f - ch.remaining);
                }
                v += ch.additive;
                ch.colorTarget->SetAnimatedColor(ch.property, ToColor(v));
                break;
            }
            default: {
                if (ch.activeWeight > 0.0f && ch.object->ActiveSelf() != ch.activeValue) {
                    ch.object->SetActive(ch.activeValue);
                    // Switching an object calls its components' hooks: should one of them have
                    // destroyed something at once, the targets are checked again before going on.
                    CheckTargets();
                }
                break;
            }
        }
    }
}

// Most of the time a character plays one clip at full weight (between cross-fades). The mix would
// sum that one sample at weight one and write it: (0 + value) for positions, scales and colours,
// the normalised (0 + sample) for rotations, nothing left to the current value, and the flag of
// an active track. The same sums are written here, in the same order, so the pose is the mix's to
// the bit, without starting and finishing a mixing state per channel. Left to the mix: a clip
// that animates a property twice, an additive offset an earlier pose may have left on a property
// (a player that ever added one always mixes), and a pose that switches an object on or off (its
// hooks run game code, which must find the mix's order: every sample taken before any write).
bool Animation::PoseOneState(AnimationState& s) {
    if (s.m_weight != 1.0f || s.m_blend != AnimationBlendMode::Blend || m_additiveApplied)
        return false;
    ClipBinding& binding = *m_bindings[static_cast<size_t>(s.m_binding)];
    if (binding.oneTrackEach < 0) {
        // Channels met are marked with a pose stamp of their own (the next mix takes a new one).
        bool once = true;
        const uint32_t seen = ++m_poseStamp;
        for (const TrackBinding& tb : binding.tracks)
            for (int index : {tb.position, tb.rotation, tb.scale, tb.color, tb.active}) {
                if (index < 0)
                    continue;
                Channel& ch = m_channels[static_cast<size_t>(index)];
                once = once && ch.poseStamp != seen;
                ch.poseStamp = seen;
            }
        binding.oneTrackEach = once ? 1 : 0;
    }
    if (binding.oneTrackEach == 0)
        return false;

    const AnimationClip& c = *s.m_clip;
    const float t = s.SampleTime();
    if (s.m_cursors.size() < c.Tracks().size() * kCursorsPerTrack)
        s.m_cursors.resize(c.Tracks().size() * kCursorsPerTrack);
    // Active flags first: one that would switch its object leaves the pose to the mix. (The mix
    // samples it again from the same cursor, which answers the same.)
    for (size_t k = 0; k < c.Tracks().size(); ++k) {
        const int index = binding.tracks[k].active;
        if (index < 0)
            continue;
        const Channel& ch = m_channels[static_cast<size_t>(index)];
        if (ch.alive && ch.object->ActiveSelf() !=
                            AnimationClip::SampleActiveAt(c.Tracks()[k].active, t,
                                                          s.m_cursors[k * kCursorsPerTrack + Channel::kActive]))
            return false;
    }

    m_poseFrame = FrameNow();
    const Vector4 none(0.0f);
    for (size_t k = 0; k < c.Tracks().size(); ++k) {
        const AnimationClip::Track& track = c.Tracks()[k];
        const TrackBinding& tb = binding.tracks[k];
        KeyCursor* cursors = &s.m_cursors[k * kCursorsPerTrack];
        if (tb.position >= 0)
            if (const Channel& ch = m_channels[static_cast<size_t>(tb.position)]; ch.alive) {
                const Vector4 v =
                    none + ToVector4(AnimationClip::SampleVectorAt(track.position, t, cursors[Channel::kPosition]));
                const Vector3 value(v.x, v.y, v.z);
                if (value != ch.transform->LocalPosition())
                    ch.transform->SetLocalPosition(value);
            }
        if (tb.rotation >= 0)
            if (const Channel& ch = m_channels[static_cast<size_t>(tb.rotation)]; ch.alive) {
                const Quaternion q = UnitRotation(none + ToVector4(AnimationClip::SampleRotationToMix(
                                                             track.rotation, t, cursors[Channel::kRotation])));
                if (q != ch.transform->LocalRotation())
                    ch.transform->SetLocalRotationUnit(q);
            }
        if (tb.scale >= 0)
            if (const Channel& ch = m_channels[static_cast<size_t>(tb.scale)]; ch.alive) {
                const Vector4 v =
                    none + ToVector4(AnimationClip::SampleVectorAt(track.scale, t, cursors[Channel::kScale]));
                const Vector3 value(v.x, v.y, v.z);
                if (value != ch.transform->LocalScale())
                    ch.transform->SetLocalScale(value);
            }
        if (tb.color >= 0)
            if (const Channel& ch = m_channels[static_cast<size_t>(tb.color)]; ch.alive)
                ch.colorTarget->SetAnimatedColor(
                    ch.property,
                    ToColor(none + ToVector4(AnimationClip::SampleColorAt(track.color, t, cursors[Channel::kColor]))));
    }
    return true;
}

bool Animation::SampleAt(std::string_view name, float time) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return false;
    if (m_bindingsDirty)
        BindAll();
    CheckTargets();
    if (s->m_binding < 0)
        s->m_binding = BindClip(*s->m_clip);
    const ClipBinding& binding = *m_bindings[static_cast<size_t>(s->m_binding)];
    const float t = Math::Clamp(time, 0.0f, s->Length());
    for (size_t k = 0; k < binding.tracks.size(); ++k)
        WriteTrackAt(binding, static_cast<int>(k), t);
    return true;
}

void Animation::WriteTrackAt(const ClipBinding& binding, int trackIndex, float time) {
    const AnimationClip::Track& track = binding.clip->Tracks()[static_cast<size_t>(trackIndex)];
    const TrackBinding& tb = binding.tracks[static_cast<size_t>(trackIndex)];
    // Values written here replace any additive offset of an earlier pose.
    for (int index : {tb.position, tb.rotation, tb.scale, tb.color})
        if (index >= 0)
            m_channels[static_cast<size_t>(index)].appliedFrame = -2;
    auto live = [&](int index) -> Channel* {
        Channel* ch = index >= 0 ? &m_channels[static_cast<size_t>(index)] : nullptr;
        return ch && ch->alive ? ch : nullptr;
    };
    if (Channel* ch = live(tb.position))
        ch->transform->SetLocalPosition(AnimationClip::SampleVector(track.position, time));
    if (Channel* ch = live(tb.rotation))
        ch->transform->SetLocalRotation(AnimationClip::SampleRotation(track.rotation, time));
    if (Channel* ch = live(tb.scale))
        ch->transform->SetLocalScale(AnimationClip::SampleVector(track.scale, time));
    if (Channel* ch = live(tb.color))
        ch->colorTarget->SetAnimatedColor(ch->property, AnimationClip::SampleColor(track.color, time));
    if (Channel* ch = live(tb.active)) {
        const bool active = AnimationClip::SampleActive(track.active, time);
        if (ch->object->ActiveSelf() != active) {
            ch->object->SetActive(active);
            CheckTargets();
        }
    }
}

}  // namespace ry
