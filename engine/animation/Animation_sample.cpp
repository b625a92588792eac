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
    for (auto& s : m_states)
        if (s->m_binding < 0)
            s->m_binding = BindClip(*s->m_clip);
    for (AnimationState* c : m_copies)
        if (c->m_binding < 0)
            c->m_binding = BindClip(*c->m_clip);
    // Scratch lists sized once here, so that the frame itself allocates nothing.
    m_layerTouched.reserve(m_channels.size());
    m_frameTouched.reserve(m_channels.size());
    m_live.reserve(m_states.size() + m_copyStore.size() + 8);
    size_t events = 0;
    for (const auto& b : m_bindings)
        events += b->clip->Events().size();
    m_pendingEvents.reserve(events + 8);
}

int Animation::BindingIndexOf(const AnimationClip& c) const {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i]->clip == &c)
            return static_cast<int>(i);
    return -1;
}

int Animation::ChannelFor(int kind, Transform* transform, GameObject* object, Component* colorOwner,
                          std::string_view property) {
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& ch = m_channels[i];
        if (ch.kind != kind)
            continue;
        const bool same = (kind == Channel::kActive)  ? ch.object.Get() == object
                          : (kind == Channel::kColor) ? ch.colorOwner.Get() == colorOwner && ch.property == property
                                                      : ch.transform.Get() == transform;
        if (same)
            return static_cast<int>(i);
    }
    Channel ch;
    ch.kind = kind;
    ch.transform = Ref<Transform>(transform);
    ch.object = Ref<GameObject>(object);
    ch.colorOwner = Ref<Component>(colorOwner);
    ch.colorTarget = colorOwner ? dynamic_cast<MaterialColorTarget*>(colorOwner) : nullptr;
    ch.property = property;
    m_channels.push_back(ch);
    return static_cast<int>(m_channels.size() - 1);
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
    m_live.clear();
    auto take = [&](AnimationState& s) {
        if (s.m_enabled && s.m_weight > 0.0f && s.m_binding >= 0)
            m_live.push_back(&s);
    };
    for (auto& s : m_states)
        take(*s);
    for (AnimationState* c : m_copies)
        take(*c);
    if (m_live.empty())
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

// First use of a channel in this pose reads the property's current value; first use in this
// layer clears the layer sums. False when the target is gone or the layers above hide it.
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
        ch.alive = ReadCurrent(ch);
        // An additive offset written by the previous pose (this frame or the last) comes off first.
        ch.removedAdditive = ch.alive && ch.appliedFrame >= m_poseFrame - 1 &&
                             (ch.appliedAdditive != Vector4(0.0f) || ch.appliedAdditiveRotation != Math::Identity());
        if (ch.removedAdditive) {
            if (ch.kind == Channel::kRotation)
                ch.current =
                    ToVector4(Math::Normalize(ToQuaternion(ch.current) * Math::Inverse(ch.appliedAdditiveRotation)));
            else
                ch.current -= ch.appliedAdditive;
        }
        ch.appliedAdditive = Vector4(0.0f);
        ch.appliedAdditiveRotation = Math::Identity();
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

bool Animation::ReadCurrent(Channel& ch) const {
    switch (ch.kind) {
        case Channel::kPosition:
        case Channel::kRotation:
        case Channel::kScale: {
            const Transform* t = ch.transform.Get();
            if (!t)
                return false;
            ch.current = ch.kind == Channel::kPosition   ? ToVector4(t->LocalPosition())
                         : ch.kind == Channel::kRotation ? ToVector4(t->LocalRotation())
                                                         : ToVector4(t->LocalScale());
            return true;
        }
        case Channel::kColor: {
            if (!ch.colorOwner.Get())
                return false;
            Color c;
            ch.hasCurrent = ch.colorTarget->GetAnimatedColor(ch.property, c);
            ch.current = ToVector4(c);
            return true;
        }
        default:
            return ch.object.Get() != nullptr;
    }
}

void Animation::MixState(const AnimationState& s) {
    const ClipBinding& binding = *m_bindings[static_cast<size_t>(s.m_binding)];
    const AnimationClip& c = *s.m_clip;
    const float t = s.SampleTime();
    const float w = s.m_weight;
    const bool additive = s.m_blend == AnimationBlendMode::Additive;
    for (size_t k = 0; k < c.Tracks().size(); ++k) {
        const AnimationClip::Track& track = c.Tracks()[k];
        const TrackBinding& tb = binding.tracks[k];
        if (tb.position >= 0 && TouchChannel(tb.position)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.position)];
            const Vector3 v = AnimationClip::SampleVector(track.position, t);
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
            const Quaternion q = AnimationClip::SampleRotation(track.rotation, t);
            if (additive) {
                const Quaternion delta = Math::Inverse(track.rotation.front().value) * q;
                ch.additiveRotation = ch.additiveRotation * Math::Nlerp(Math::Identity(), delta, w * ch.remaining);
                ch.hasAdditive = true;
            } else {
                // Sum in one hemisphere (that of the current rotation), so opposite signs of the
                // same rotation never cancel out.
                Vector4 v = ToVector4(q);
                if (glm::dot(v, ch.current) < 0.0f)
                    v = -v;
                ch.layerWeight += w;
                ch.layerValue += v * w;
            }
        }
        if (tb.scale >= 0 && TouchChannel(tb.scale)) {
            Channel& ch = m_channels[static_cast<size_t>(tb.scale)];
            const Vector3 v = AnimationClip::SampleVector(track.scale, t);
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
            const Vector4 v = ToVector4(AnimationClip::SampleColor(track.color, t));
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
                ch.layerActive = AnimationClip::SampleActive(track.active, t);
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
// their sum on top of its current value.
void Animation::ApplyChannels() {
    for (int index : m_frameTouched) {
        Channel& ch = m_channels[static_cast<size_t>(index)];
        if (!ch.alive)
            continue;
        const bool mixed = ch.remaining < 1.0f - kHiddenWeight;
        if (!mixed && !ch.hasAdditive && !ch.removedAdditive)
            continue;
        if (ch.hasAdditive) {
            ch.appliedAdditive = ch.additive;
            ch.appliedAdditiveRotation = ch.additiveRotation;
            ch.appliedFrame = m_poseFrame;
        }
        switch (ch.kind) {
            case Channel::kPosition:
            case Channel::kScale: {
                Transform* t = ch.transform.Get();
                const Vector4 v = ch.total + ch.current * ch.remaining + ch.additive;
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
                Transform* t = ch.transform.Get();
                Quaternion q = Math::Normalize(ToQuaternion(ch.total + ch.current * ch.remaining));
                if (ch.hasAdditive)
                    q = Math::Normalize(q * ch.additiveRotation);
                if (q != t->LocalRotation())
                    t->SetLocalRotation(q);
                break;
            }
            case Channel::kColor: {
                Vector4 v = ch.current;
                if (mixed) {
                    // A target that cannot report its colour gets the mix of the clips alone.
                    v = ch.hasCurrent ? ch.total + ch.current * ch.remaining : ch.total / (1.0f - ch.remaining);
                }
                v += ch.additive;
                ch.colorTarget->SetAnimatedColor(ch.property, ToColor(v));
                break;
            }
            default: {
                GameObject* o = ch.object.Get();
                if (ch.activeWeight > 0.0f && o->ActiveSelf() != ch.activeValue)
                    o->SetActive(ch.activeValue);
                break;
            }
        }
    }
}

bool Animation::SampleAt(std::string_view name, float time) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return false;
    if (m_bindingsDirty)
        BindAll();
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
    if (tb.position >= 0)
        if (Transform* t = m_channels[static_cast<size_t>(tb.position)].transform.Get())
            t->SetLocalPosition(AnimationClip::SampleVector(track.position, time));
    if (tb.rotation >= 0)
        if (Transform* t = m_channels[static_cast<size_t>(tb.rotation)].transform.Get())
            t->SetLocalRotation(AnimationClip::SampleRotation(track.rotation, time));
    if (tb.scale >= 0)
        if (Transform* t = m_channels[static_cast<size_t>(tb.scale)].transform.Get())
            t->SetLocalScale(AnimationClip::SampleVector(track.scale, time));
    if (tb.color >= 0) {
        const Channel& ch = m_channels[static_cast<size_t>(tb.color)];
        if (ch.colorOwner.Get())
            ch.colorTarget->SetAnimatedColor(ch.property, AnimationClip::SampleColor(track.color, time));
    }
    if (tb.active >= 0)
        if (GameObject* o = m_channels[static_cast<size_t>(tb.active)].object.Get()) {
            const bool active = AnimationClip::SampleActive(track.active, time);
            if (o->ActiveSelf() != active)
                o->SetActive(active);
        }
}

}  // namespace ry
