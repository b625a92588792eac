#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animation_local.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace ry {

namespace {

// Copies waiting behind a clip that never completes (a loop) would pile up; beyond this many the
// oldest waiting copy is dropped.
constexpr int kMaxWaitingCopies = 32;
// A fade this close to its target has arrived.
constexpr float kWeightEpsilon = 1e-4f;
// Passes of a looping clip whose events one frame may fire (a tiny clip at a huge speed).
constexpr long kMaxEventPasses = 16;
// Queued copies made when the player wakes: a clip restarted with CrossFadeQueued plays one copy
// while the one before fades out, so two cover a fight's repeated strikes; rolls chained as fast
// as the input allows keep up to five going, so six make none in a fight.
constexpr size_t kPresetCopies = 6;
constexpr size_t kCopyNameRoom = 48;

}  // namespace

Animation::Animation() = default;

Animation::~Animation() {
    if (m_systemIndex >= 0 && Runtime::HasCurrent())
        if (AnimationSystem* system = Runtime::Current().FindSubsystem<AnimationSystem>())
            system->Unregister(*this);
}

// ---- life ---------------------------------------------------------------------------------

void Animation::OnCreate() {
    EnsureBuilt();
    PresetCopies();
    if (m_systemIndex < 0)
        Runtime::Current().GetSubsystem<AnimationSystem>().Register(*this);
}

void Animation::OnStart() {
    if (playAutomatically)
        Play();
}

void Animation::OnDestroy() {
    if (m_systemIndex >= 0)
        if (AnimationSystem* system = Runtime::Current().FindSubsystem<AnimationSystem>())
            system->Unregister(*this);
}

int64_t Animation::FrameNow() const {
    return Runtime::HasCurrent() ? Time::FrameCount() : 0;
}

// The designer's clip list is taken in as it grows (content fills it before the component wakes;
// code may append to it later), so every call sees every listed clip whatever the component order.
void Animation::EnsureBuilt() {
    if (m_clipsTaken == clips.size() && m_defaultTaken == clip)
        return;
    for (size_t i = m_clipsTaken; i < clips.size(); ++i) {
        const AnimationClip* c = clips[i];
        if (!c)
            continue;  // a broken reference, already reported by the loader
        if (const AnimationState* existing = FindState(c->Name())) {
            if (&existing->Clip() != c)
                Log::Error("ANIMATION: '" + GetGameObject().Name() + "' lists two clips named '" + c->Name() + "' ('" +
                           existing->Clip().Path() + "' and '" + c->Path() + "'); the first is kept");
            continue;
        }
        NewNamedState(*c, c->Name());
    }
    m_clipsTaken = clips.size();
    if (clip != m_defaultTaken) {
        m_defaultTaken = clip;
        if (clip) {
            if (!FindState(clip->Name()))
                NewNamedState(*clip, clip->Name());
            m_defaultName = clip->Name();
        }
    }
    if (m_defaultName.empty() && !m_states.empty())
        m_defaultName = m_states.front()->Name();
}

AnimationState* Animation::FindState(std::string_view name) const {
    for (const auto& s : m_states)
        if (s->m_name == name)
            return s.get();
    return nullptr;
}

AnimationState* Animation::StateOrReport(std::string_view name) {
    EnsureBuilt();
    if (AnimationState* s = FindState(name))
        return s;
    for (const std::string& logged : m_missingLogged)
        if (logged == name)
            return nullptr;
    m_missingLogged.emplace_back(name);
    Log::Error("ANIMATION: '" + GetGameObject().Name() + "' has no clip '" + std::string(name) + "'");
    return nullptr;
}

AnimationState* Animation::NewNamedState(const AnimationClip& c, std::string_view name) {
    auto s = std::make_unique<AnimationState>();
    s->m_owner = this;
    s->m_clip = &c;
    s->m_name = std::string(name);
    s->m_binding = BindingIndexOf(c);
    RefreshWrap(*s);
    s->m_index = static_cast<int>(m_states.size());
    m_states.push_back(std::move(s));
    m_enabledNamed.resize((m_states.size() + 63) / 64, 0);
    m_bindingsDirty = true;
    return m_states.back().get();
}

void Animation::RefreshWrap(AnimationState& s) const {
    if (s.m_wrapSetByCode)
        return;
    WrapMode mode = s.m_clip->Wrap();
    if (mode == WrapMode::Default)
        mode = m_wrapMode;
    s.m_wrap = mode == WrapMode::Default ? WrapMode::Once : mode;
}

void Animation::Prepare() {
    EnsureBuilt();
    PresetCopies();
    if (m_bindingsDirty)
        BindAll();
}

void Animation::OnSceneLoaded() {
    // Binding is per-load work: done with the load, the scene's first frame only plays. A clip that
    // names an object or an operation not there yet (a script may add it as the scene starts) waits
    // for the first step, which binds it then or reports it.
    EnsureBuilt();
    PresetCopies();
    if (m_bindingsDirty && TargetsPresent())
        BindAll();
}

void Animation::PresetCopies() {
    if (!m_copyStore.empty())
        return;
    m_copyStore.reserve(kPresetCopies);
    m_copies.reserve(kPresetCopies);
    m_freeCopies.reserve(kPresetCopies);
    for (size_t i = 0; i < kPresetCopies; ++i) {
        m_copyStore.push_back(std::make_unique<AnimationState>());
        m_copyStore.back()->m_name.reserve(kCopyNameRoom);  // a copy takes any clip's name without allocating
        m_freeCopies.push_back(m_copyStore.back().get());
    }
}

AnimationState* Animation::AcquireCopy(AnimationState& original) {
    AnimationState* c = nullptr;
    if (!m_freeCopies.empty()) {
        c = m_freeCopies.back();
        m_freeCopies.pop_back();
    } else {
        m_copyStore.push_back(std::make_unique<AnimationState>());
        c = m_copyStore.back().get();
        c->m_cursors.reserve(m_cursorCount);
        c->m_name.reserve(kCopyNameRoom);
        // Room for every copy in both lists now, so recycling them later never grows a list.
        m_copies.reserve(m_copyStore.size());
        m_freeCopies.reserve(m_copyStore.size());
    }
    c->m_owner = this;
    c->m_clip = original.m_clip;
    c->m_name = original.m_name;
    c->m_original = &original;
    c->m_time = 0.0f;
    c->m_speed = original.m_speed;
    c->m_weight = 0.0f;
    c->m_layer = original.m_layer;
    c->m_wrap = original.m_wrap;
    c->m_wrapSetByCode = original.m_wrapSetByCode;
    c->m_blend = original.m_blend;
    c->m_enabled = false;
    c->m_fading = false;
    c->m_fadeTarget = 0.0f;
    c->m_fadeRate = 0.0f;
    c->m_stopWhenFaded = false;
    c->m_timeSetFrame = -1;
    c->m_fadeSetFrame = -1;
    c->m_reachedEnd = false;
    c->m_eventTime = 0.0f;
    c->m_eventInclusive = true;
    c->m_waiting = false;
    c->m_binding = original.m_binding;
    c->m_cursors.assign(std::min(c->m_cursors.capacity(), m_cursorCount), KeyCursor{});
    m_copies.push_back(c);
    return c;
}

void Animation::RecycleDoneCopies() {
    size_t kept = 0;
    for (AnimationState* c : m_copies) {
        if (c->m_enabled || c->m_waiting)
            m_copies[kept++] = c;
        else
            m_freeCopies.push_back(c);
    }
    m_copies.resize(kept);
}

// ---- playing ------------------------------------------------------------------------------

void Animation::NoteEnabled(const AnimationState& s) {
    if (s.m_index < 0)
        return;
    const size_t word = static_cast<size_t>(s.m_index) / 64;
    const uint64_t bit = uint64_t{1} << (static_cast<size_t>(s.m_index) % 64);
    if (s.m_enabled)
        m_enabledNamed[word] |= bit;
    else
        m_enabledNamed[word] &= ~bit;
}

void Animation::StartFromBeginning(AnimationState& s) {
    s.m_time = s.m_speed < 0.0f ? s.Length() : 0.0f;
    s.MarkTimeSet();
    s.m_enabled = true;
    NoteEnabled(s);
    s.m_waiting = false;
}

void Animation::StopState(AnimationState& s) {
    s.m_enabled = false;
    NoteEnabled(s);
    s.m_waiting = false;
    s.m_time = 0.0f;
    s.m_weight = 0.0f;
    s.m_fading = false;
    s.m_stopWhenFaded = false;
    s.m_reachedEnd = false;
    s.m_eventTime = 0.0f;
    s.m_eventInclusive = true;
}

void Animation::FadeTo(AnimationState& s, float target, float fadeLength, bool stopWhenFaded) {
    s.m_fadeSetFrame = FrameNow();
    if (fadeLength <= 0.0f || std::fabs(target - s.m_weight) <= kWeightEpsilon) {
        s.m_weight = target;
        s.m_fading = false;
        s.m_stopWhenFaded = false;
        if (stopWhenFaded && target <= 0.0f)
            StopState(s);
        return;
    }
    float rate = std::fabs(target - s.m_weight) / fadeLength;
    // A state already on its way out keeps at least its pace: cross-fading again and again (a
    // clip restarted every few frames) must not stretch earlier fade-outs without end.
    if (stopWhenFaded && s.m_fading && s.m_stopWhenFaded && s.m_fadeTarget == target)
        rate = std::max(rate, s.m_fadeRate);
    s.m_fading = true;
    s.m_fadeTarget = target;
    s.m_fadeRate = rate;
    s.m_stopWhenFaded = stopWhenFaded;
}

void Animation::PlayState(AnimationState& s, PlayMode mode) {
    if (!s.m_enabled || s.AtEnd())
        StartFromBeginning(s);
    s.m_weight = 1.0f;
    s.m_fading = false;
    s.m_stopWhenFaded = false;
    s.m_fadeSetFrame = FrameNow();
    auto stopOther = [&](AnimationState& o) {
        if (&o != &s && o.m_enabled && (mode == PlayMode::StopAll || o.m_layer == s.m_layer))
            StopState(o);
    };
    ForEachEnabledNamed(stopOther);
    for (AnimationState* o : m_copies)
        stopOther(*o);
}

void Animation::CrossFadeState(AnimationState& s, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) {
        PlayState(s, mode);
        return;
    }
    if (!s.m_enabled || s.AtEnd())
        StartFromBeginning(s);
    FadeTo(s, 1.0f, fadeLength, false);
    auto fadeOther = [&](AnimationState& o) {
        if (&o == &s || !o.m_enabled || (mode != PlayMode::StopAll && o.m_layer != s.m_layer))
            return;
        FadeTo(o, 0.0f, fadeLength, true);
    };
    ForEachEnabledNamed(fadeOther);
    for (AnimationState* o : m_copies)
        fadeOther(*o);
}

bool Animation::Play() {
    EnsureBuilt();
    if (m_defaultName.empty()) {
        if (!m_noDefaultLogged)
            Log::Error("ANIMATION: '" + GetGameObject().Name() + "' has no default clip to play");
        m_noDefaultLogged = true;
        return false;
    }
    return Play(m_defaultName);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return false;
    PlayState(*s, mode);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (AnimationState* s = StateOrReport(name))
        CrossFadeState(*s, fadeLength, mode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    AnimationState* s = StateOrReport(name);
    return s ? Enqueue(*s, true, fadeLength, queue, mode) : nullptr;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* s = StateOrReport(name);
    return s ? Enqueue(*s, false, 0.0f, queue, mode) : nullptr;
}

AnimationState* Animation::Enqueue(AnimationState& original, bool crossFade, float fadeLength, QueueMode queue,
                                   PlayMode mode) {
    RecycleDoneCopies();
    if (queue == QueueMode::CompleteOthers) {
        int waiting = 0;
        for (AnimationState* c : m_copies)
            waiting += c->m_waiting ? 1 : 0;
        if (waiting >= kMaxWaitingCopies) {
            for (AnimationState* c : m_copies)
                if (c->m_waiting) {
                    StopState(*c);
                    break;
                }
            if (!m_queueCapLogged)
                Log::Error("ANIMATION: '" + GetGameObject().Name() + "' has " + std::to_string(waiting) +
                           " clips queued behind one that does not finish; queueing '" + original.m_name +
                           "' drops the oldest waiting one (logged once)");
            m_queueCapLogged = true;
            RecycleDoneCopies();
        }
    }
    AnimationState* c = AcquireCopy(original);
    c->m_queueCrossFade = crossFade;
    c->m_queueFade = std::max(0.0f, fadeLength);
    c->m_queuePlayMode = mode;
    if (queue == QueueMode::PlayNow || LayerCompleteFor(*c))
        StartQueued(*c);
    else
        c->m_waiting = true;
    return c;
}

// Have the other states of the waiting copy's layer completed, or will they within its fade?
// States fading out to a stop do not hold it back; loops never complete by themselves; earlier
// waiting copies of the layer go first.
bool Animation::LayerCompleteFor(const AnimationState& waiting) const {
    auto blocks = [&](const AnimationState& o) {
        if (&o == &waiting || !o.m_enabled || o.m_layer != waiting.m_layer)
            return false;
        if ((o.m_fading && o.m_stopWhenFaded) || o.m_reachedEnd)
            return false;
        if (o.m_wrap == WrapMode::Loop || o.m_wrap == WrapMode::PingPong)
            return true;
        float left = std::numeric_limits<float>::infinity();
        if (o.m_speed > 0.0f)
            left = (o.Length() - o.m_time) / o.m_speed;
        else if (o.m_speed < 0.0f)
            left = o.m_time / -o.m_speed;
        return left > waiting.m_queueFade + 1e-5f;
    };
    for (const auto& o : m_states)
        if (blocks(*o))
            return false;
    for (const AnimationState* o : m_copies) {
        if (o == &waiting)
            break;
        if (o->m_waiting && o->m_layer == waiting.m_layer)
            return false;
    }
    for (const AnimationState* o : m_copies)
        if (blocks(*o))
            return false;
    return true;
}

void Animation::StartQueued(AnimationState& s) {
    StartFromBeginning(s);
    if (s.m_queueCrossFade)
        CrossFadeState(s, s.m_queueFade, s.m_queuePlayMode);
    else
        PlayState(s, s.m_queuePlayMode);
}

void Animation::ProcessQueue() {
    for (size_t i = 0; i < m_copies.size(); ++i) {
        AnimationState& c = *m_copies[i];
        if (c.m_waiting && LayerCompleteFor(c))
            StartQueued(c);
    }
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return;
    if (!s->m_enabled)
        StartFromBeginning(*s);
    FadeTo(*s, std::max(0.0f, targetWeight), fadeLength, false);
}

void Animation::Stop() {
    EnsureBuilt();
    for (auto& s : m_states)
        StopState(*s);
    for (AnimationState* c : m_copies)
        StopState(*c);
}

void Animation::Stop(std::string_view name) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return;
    StopState(*s);
    for (AnimationState* c : m_copies)
        if (c->m_original == s)
            StopState(*c);
}

void Animation::Rewind() {
    EnsureBuilt();
    for (auto& s : m_states)
        s->SetTime(0.0f);
    for (AnimationState* c : m_copies)
        c->SetTime(0.0f);
}

void Animation::Rewind(std::string_view name) {
    AnimationState* s = StateOrReport(name);
    if (!s)
        return;
    s->SetTime(0.0f);
    for (AnimationState* c : m_copies)
        if (c->m_original == s)
            c->SetTime(0.0f);
}

bool Animation::IsPlaying(std::string_view name) {
    const AnimationState* s = StateOrReport(name);
    if (!s)
        return false;
    if (s->m_enabled)
        return true;
    for (const AnimationState* c : m_copies)
        if (c->m_original == s && c->m_enabled)
            return true;
    return false;
}

bool Animation::IsPlaying() const {
    for (const uint64_t bits : m_enabledNamed)
        if (bits != 0)
            return true;
    for (const AnimationState* c : m_copies)
        if (c->m_enabled)
            return true;
    return false;
}

AnimationState* Animation::GetState(std::string_view name) {
    return StateOrReport(name);
}

bool Animation::HasClip(std::string_view name) {
    EnsureBuilt();
    return FindState(name) != nullptr;
}

AnimationState* Animation::AddClip(const AnimationClip* c, std::string_view name) {
    EnsureBuilt();
    if (!c) {
        Log::Error("ANIMATION: '" + GetGameObject().Name() + "': AddClip('" + std::string(name) + "') without a clip");
        return nullptr;
    }
    const std::string_view stateName = name.empty() ? std::string_view(c->Name()) : name;
    if (AnimationState* s = FindState(stateName)) {
        // Replacing a clip: the old one stops, copies included; the state's settings stay.
        StopState(*s);
        for (AnimationState* copy : m_copies)
            if (copy->m_original == s)
                StopState(*copy);
        s->m_clip = c;
        s->m_binding = BindingIndexOf(*c);
        RefreshWrap(*s);
        m_bindingsDirty = true;
        return s;
    }
    AnimationState* s = NewNamedState(*c, stateName);
    if (m_defaultName.empty())
        m_defaultName = s->m_name;
    return s;
}

int Animation::GetClipCount() {
    EnsureBuilt();
    return static_cast<int>(m_states.size());
}

void Animation::SetWrapMode(WrapMode mode) {
    m_wrapMode = mode;
    for (auto& s : m_states)
        RefreshWrap(*s);
    for (AnimationState* c : m_copies)
        RefreshWrap(*c);
}

// ---- the animation step -------------------------------------------------------------------

void Animation::AdvanceTime(AnimationState& s, float deltaTime) {
    const float step = deltaTime * s.m_speed;
    if (step == 0.0f)
        return;
    const float length = s.Length();
    float t = s.m_time + step;
    switch (s.m_wrap) {
        case WrapMode::Once:
            if (step > 0.0f && t >= length) {
                t = length;
                s.m_reachedEnd = true;
            } else if (step < 0.0f && t <= 0.0f) {
                t = 0.0f;
                s.m_reachedEnd = true;
            }
            break;
        case WrapMode::ClampForever:
            t = Math::Clamp(t, 0.0f, length);
            break;
        default:
            break;  // Loop and PingPong keep counting; sampling wraps
    }
    s.m_time = t;
}

void Animation::Advance(float deltaTime) {
    EnsureBuilt();
    if (m_bindingsDirty)
        BindAll();
    const int64_t frame = FrameNow();
    m_pendingEvents.clear();

    // Most of a character's clips are not playing: the passes that only concern playing states
    // walk the enabled ones (and every queued copy, of which there are few).
    auto forEachEnabled = [&](auto&& fn) {
        ForEachEnabledNamed(fn);
        for (size_t i = 0; i < m_copies.size(); ++i)
            fn(*m_copies[i]);
    };
    // 1. Time.
    bool endReached = false;
    forEachEnabled([&](AnimationState& s) {
        if (s.m_enabled && s.m_timeSetFrame != frame) {
            AdvanceTime(s, deltaTime);
            endReached = endReached || s.m_reachedEnd;
        }
    });
    // 2. Fades; a state faded out to a stop stops.
    forEachEnabled([&](AnimationState& s) {
        if (!s.m_enabled || !s.m_fading || s.m_fadeSetFrame == frame)
            return;
        s.m_weight = Math::MoveTowards(s.m_weight, s.m_fadeTarget, s.m_fadeRate * deltaTime);
        if (std::fabs(s.m_weight - s.m_fadeTarget) > kWeightEpsilon)
            return;
        s.m_weight = s.m_fadeTarget;
        s.m_fading = false;
        if (s.m_stopWhenFaded && s.m_fadeTarget <= 0.0f)
            StopState(s);
    });
    // 3. Queued copies whose turn has come.
    ProcessQueue();
    // 4. Events passed this frame.
    forEachEnabled([&](AnimationState& s) {
        if (s.m_enabled)
            CollectEvents(s);
    });
    // 5. The pose.
    SamplePose();
    // 6. Once clips that reached their end have shown their last frame: they stop. (Only the time
    // step sets that mark, and this pass clears it, so a frame where no clip ended has none.)
    if (endReached) {
        auto stopAtEnd = [&](AnimationState& s) {
            if (s.m_reachedEnd)
                StopState(s);
        };
        for (auto& s : m_states)
            stopAtEnd(*s);
        for (size_t i = 0; i < m_copies.size(); ++i)
            stopAtEnd(*m_copies[i]);
    }
    // 7. Event calls last: they may play, stop or queue clips on this very player.
    FireEvents();
    RecycleDoneCopies();
}

void Animation::CollectEvents(AnimationState& s) {
    const std::vector<AnimationClip::Event>& events = s.m_clip->Events();
    const float from = s.m_eventTime;
    const float to = s.m_time;
    const bool inclusive = s.m_eventInclusive;
    s.m_eventTime = to;
    s.m_eventInclusive = false;
    // A clip being faded out to a stop has been left: its remaining events do not fire (a
    // restarted attack would otherwise play its sounds twice).
    if (events.empty() || (s.m_fading && s.m_stopWhenFaded))
        return;
    if (from == to && !inclusive)
        return;

    const bool forward = to >= from;
    const int count = static_cast<int>(events.size());
    const float length = s.Length();
    auto add = [&](float instant, int index) {
        const bool afterStart = forward ? instant > from : instant < from;
        const bool beforeEnd = forward ? instant <= to : instant >= to;
        if ((afterStart || (inclusive && instant == from)) && beforeEnd)
            m_pendingEvents.emplace_back(s.m_clip, index);
    };
    auto eventsOfPass = [&](float base, bool reversed) {
        if (!reversed)
            for (int i = 0; i < count; ++i)
                add(base + events[static_cast<size_t>(i)].time, i);
        else
            for (int i = count - 1; i >= 0; --i)
                add(base + events[static_cast<size_t>(i)].time, i);
    };
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);

    if (s.m_wrap == WrapMode::Loop) {
        long first = static_cast<long>(std::floor(lo / length));
        long last = static_cast<long>(std::floor(hi / length));
        if (last - first > kMaxEventPasses) {
            if (forward)
                first = last - kMaxEventPasses;
            else
                last = first + kMaxEventPasses;
        }
        if (forward)
            for (long k = first; k <= last; ++k)
                eventsOfPass(static_cast<float>(k) * length, false);
        else
            for (long k = last; k >= first; --k)
                eventsOfPass(static_cast<float>(k) * length, true);
        return;
    }
    if (s.m_wrap == WrapMode::PingPong) {
        // Period 2 x length: out (instants base + e), then back (base + 2 x length - e). The turning
        // points are one instant each, so events at 0 and at the length fire once per period.
        const float period = 2.0f * length;
        long first = static_cast<long>(std::floor(lo / period));
        long last = static_cast<long>(std::floor(hi / period));
        if (last - first > kMaxEventPasses) {
            if (forward)
                first = last - kMaxEventPasses;
            else
                last = first + kMaxEventPasses;
        }
        auto backHalf = [&](float base, bool reversed) {
            auto one = [&](int i) {
                const float e = events[static_cast<size_t>(i)].time;
                if (e > 0.0f && e < length)
                    add(base + period - e, i);
            };
            if (!reversed)
                for (int i = count - 1; i >= 0; --i)
                    one(i);
            else
                for (int i = 0; i < count; ++i)
                    one(i);
        };
        if (forward) {
            for (long m = first; m <= last; ++m) {
                eventsOfPass(static_cast<float>(m) * period, false);
                backHalf(static_cast<float>(m) * period, false);
            }
        } else {
            for (long m = last; m >= first; --m) {
                backHalf(static_cast<float>(m) * period, true);
                eventsOfPass(static_cast<float>(m) * period, true);
            }
        }
        return;
    }
    eventsOfPass(0.0f, !forward);
}

void Animation::FireEvents() {
    for (size_t i = 0; i < m_pendingEvents.size(); ++i) {
        const AnimationClip* c = m_pendingEvents[i].first;
        const int index = m_pendingEvents[i].second;
        const int b = BindingIndexOf(*c);
        if (b < 0)
            continue;
        const uint32_t begin = m_bindings[static_cast<size_t>(b)]->eventFirst[static_cast<size_t>(index)];
        const uint32_t end = m_bindings[static_cast<size_t>(b)]->eventFirst[static_cast<size_t>(index) + 1];
        for (uint32_t t = begin; t < end; ++t) {
            // A call may rebind this player: look the binding up again after each one.
            if (static_cast<size_t>(b) >= m_bindings.size() || m_bindings[static_cast<size_t>(b)]->clip != c)
                break;
            const ClipBinding& binding = *m_bindings[static_cast<size_t>(b)];
            Component* target = binding.eventTargets[t].Get();
            if (target && target->IsEnabled())
                target->CallInvocable(binding.eventCalls[t]);
        }
    }
    m_pendingEvents.clear();
}

}  // namespace ry
