/*
 * Keeps a pool of tween records and advances them once per frame in OnUpdateEnd. Each record that
 * runs on its own gets an absolute time through SetTime, which either writes an eased value or
 * plays a sequence; a sequence in turn passes local times to its children by the same route.
 * Finishing and killing only set flags, because callbacks can run in the middle of a pass; the
 * records are released and the active list is compacted once all updates are done. A release
 * raises the record's generation, which is how old handles are told from the slot's next user.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ry {
namespace {
// Frame times add up in floats: a tween this close to its end is done (not one frame late).
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

TweenSystem& TweenSystem::Get() {
    return Runtime::Current().GetSubsystem<TweenSystem>();
}

TweenSystem* TweenSystem::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().FindSubsystem<TweenSystem>() : nullptr;
}

// ---- pool -----------------------------------------------------------------------------------

TweenSystem::TweenSystem() {
    // Both index lists get their room up front, so the first kRecordsAhead tweens do not make them
    // grow.
    m_free.reserve(kRecordsAhead);
    m_active.reserve(kRecordsAhead);
    for (int i = 0; i < kRecordsAhead; ++i) {
        m_records.emplace_back();
        m_records.back().items.reserve(kItemsAhead);
    }
    for (int i = kRecordsAhead; i-- > 0;)  // the first record is taken first
        m_free.push_back(i);
}

int32_t TweenSystem::CreateRecord(TweenProperty property) {
    int32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<int32_t>(m_records.size());
        m_records.emplace_back();
        m_free.reserve(m_records.size());  // room for every record to come back
        m_active.reserve(m_records.size());
    }
    TweenRecord& r = Record(index);
    // The generation must survive the reset below. Back at its default of 1, it could match a
    // handle left over from an earlier use of this slot.
    const uint32_t generation = r.generation;
    std::vector<TweenRecord::Item> items = std::move(r.items);  // keeps its capacity for the next sequence
    items.clear();
    r = TweenRecord();
    r.generation = generation;
    r.items = std::move(items);
    r.used = true;
    r.property = property;
    r.createdFrame = Time::FrameCount();
    // This may happen while OnUpdateEnd or KillTweensOf is walking the list, which is why those
    // loops go by index and not by iterator.
    m_active.push_back(index);
    return index;
}

TweenRecord* TweenSystem::Live(int32_t index, uint32_t generation) {
    // Default handles carry index -1 and end here. Killed and completed records are refused below
    // even though they stay in the pool until the pass ends, so a handle goes dead at once.
    if (index < 0 || index >= static_cast<int32_t>(m_records.size()))
        return nullptr;
    TweenRecord& r = Record(index);
    if (!r.used || r.generation != generation || r.killed || r.completed)
        return nullptr;
    return &r;
}

void TweenSystem::Release(int32_t index) {
    TweenRecord& r = Record(index);
    if (!r.used)
        return;
    // Children belong to their sequence and go back with it. The `used` check above makes a second
    // release of the same record harmless, so no index lands in the free list twice.
    for (const TweenRecord::Item& item : r.items)
        if (item.tween >= 0)
            Release(item.tween);
    r.items.clear();
    r.used = false;
    ++r.generation;
    // Clearing the functions here destroys whatever they captured now, not when the slot is next
    // reused.
    r.onComplete = nullptr;
    r.setter = nullptr;
    r.target.Reset();
    r.targetObject.Reset();
    r.link.Reset();
    r.linkObject.Reset();
    r.transform = nullptr;
    r.rect = nullptr;
    r.graphic = nullptr;
    m_free.push_back(index);
}

float TweenSystem::Span(const TweenRecord& r) const {
    if (r.property == TweenProperty::Sequence)
        return r.delay + r.sequenceDuration;
    return r.delay + r.duration * static_cast<float>(r.loops < 0 ? 1 : r.loops);
}

// ---- sequences ------------------------------------------------------------------------------

bool TweenSystem::AddToSequence(int32_t sequence, int32_t tween, float at) {
    TweenRecord& s = Record(sequence);
    TweenRecord& t = Record(tween);
    if (s.started) {
        Log::Error("TWEEN: a sequence that has started cannot take more tweens; the tween runs on its own");
        return false;
    }
    // The time is tested as well as `started`, because a tween still inside its delay has already
    // been updated without having started.
    if (sequence == tween || t.parent >= 0 || t.started || t.time > 0.0f) {
        Log::Error("TWEEN: only a tween that has not run yet and is in no other sequence can join a sequence");
        return false;
    }
    if (t.loops < 0) {
        Log::Error("TWEEN: a tween with endless loops cannot be part of a sequence; it plays one round");
        t.loops = 1;
    }
    // From here on OnUpdateEnd skips the tween and only the sequence advances it.
    t.parent = sequence;
    s.items.push_back({at, tween, nullptr, false});
    // A joined or inserted tween may end before the current end, hence the maximum: with a fade
    // over 0.2 .. 2.2, joining a 1 second tween at 0.2 ends at 1.2 and leaves the length at 2.2.
    s.sequenceDuration = std::max(s.sequenceDuration, at + Span(t));
    return true;
}

void TweenSystem::AddCallback(int32_t sequence, float at, std::function<void()> callback) {
    TweenRecord& s = Record(sequence);
    if (s.started) {
        Log::Error("TWEEN: a sequence that has started cannot take more callbacks");
        return;
    }
    s.items.push_back({at, -1, std::move(callback), false});
    // A callback has no length but still holds the sequence open until its time, so one placed
    // after the last tween is reached.
    s.sequenceDuration = std::max(s.sequenceDuration, at);
}

// ---- values ---------------------------------------------------------------------------------

Vector4 TweenSystem::Read(const TweenRecord& r) const {
    switch (r.property) {
        case TweenProperty::Position:
            return Vector4(r.transform->Position(), 0.0f);
        case TweenProperty::LocalPosition:
            return Vector4(r.transform->LocalPosition(), 0.0f);
        case TweenProperty::AnchoredPosition: {
            const Vector2 p = r.rect->AnchoredPosition();
            return Vector4(p.x, p.y, 0.0f, 0.0f);
        }
        case TweenProperty::Scale:
            return Vector4(r.transform->LocalScale(), 0.0f);
        case TweenProperty::Alpha:
            return Vector4(r.graphic->Alpha(), 0.0f, 0.0f, 0.0f);
        case TweenProperty::Color: {
            const Color c = r.graphic->GetColor();
            return Vector4(c.r, c.g, c.b, c.a);
        }
        case TweenProperty::Value:
        case TweenProperty::Sequence:
            break;
    }
    // Value tweens and sequences have nothing to sample, so the stored start value comes back
    // unchanged.
    return r.from;
}

void TweenSystem::Write(TweenRecord& r, const Vector4& value) {
    // Only the tween's own components are written: a MoveX and a MoveY may run together.
    auto blend = [&r, &value](Vector4 current) {
        // The other components come from a fresh read at each write. With mask 0x2 only y is
        // replaced, and x and z keep whatever another tween or game code set in the meantime.
        for (int i = 0; i < 4; ++i)
            if (r.mask & (1u << i))
                current[i] = value[i];
        return current;
    };
    switch (r.property) {
        case TweenProperty::Position:
            r.transform->SetPosition(Vector3(blend(Vector4(r.transform->Position(), 0.0f))));
            return;
        case TweenProperty::LocalPosition:
            r.transform->SetLocalPosition(Vector3(blend(Vector4(r.transform->LocalPosition(), 0.0f))));
            return;
        case TweenProperty::AnchoredPosition: {
            const Vector2 p = r.rect->AnchoredPosition();
            const Vector4 v = blend(Vector4(p.x, p.y, 0.0f, 0.0f));
            r.rect->SetAnchoredPosition({v.x, v.y});
            return;
        }
        case TweenProperty::Scale:
            r.transform->SetLocalScale(Vector3(blend(Vector4(r.transform->LocalScale(), 0.0f))));
            return;
        case TweenProperty::Alpha:
            r.graphic->SetAlpha(value.x);
            return;
        case TweenProperty::Color:
            r.graphic->SetColor(Color(value.x, value.y, value.z, value.w));
            return;
        case TweenProperty::Value:
            if (r.setter)
                r.setter(value.x);
            return;
        case TweenProperty::Sequence:
            return;
    }
}

// ---- time -----------------------------------------------------------------------------------

bool TweenSystem::Alive(const TweenRecord& r) const {
    // A target needs both its own reference and a GameObject that is not destroyed.
    if (r.hasTarget) {
        const GameObject* o = r.targetObject.Get();
        if (!r.target || !o || o->IsDestroyed())
            return false;
    }
    if (r.hasLink) {
        const GameObject* o = r.linkObject.Get();
        // Unlike a target, a link may have no GameObject; then its own reference alone decides.
        if (!r.link || (o && o->IsDestroyed()))
            return false;
    }
    // One child that has lost its target ends the whole sequence, even if that child had already
    // completed. Children killed on their own are passed over, so stopping one does not stop the
    // rest.
    for (const TweenRecord::Item& item : r.items)
        if (item.tween >= 0 && !m_records[static_cast<size_t>(item.tween)].killed &&
            !Alive(m_records[static_cast<size_t>(item.tween)]))
            return false;
    return true;
}

// `time` is absolute, counted from the first update with the delay included; it is not a step.
void TweenSystem::SetTime(int32_t index, float time) {
    if (Record(index).property == TweenProperty::Sequence)
        SetSequenceTime(index, time);
    else
        SetTweenTime(index, time);
}

void TweenSystem::FinishRecord(int32_t index) {
    TweenRecord& r = Record(index);
    // Set before the callback runs, so code inside it sees the tween as inactive and a Kill from
    // there does nothing.
    r.completed = true;
    if (!r.onComplete)
        return;
    // Moved out first: the callback may make tweens, and it runs exactly once.
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    callback();
}

void TweenSystem::SetTweenTime(int32_t index, float time) {
    TweenRecord& r = Record(index);
    if (r.completed || r.killed)
        return;
    r.time = time;
    if (time + kTimeEpsilon < r.delay)
        return;
    // Runs once, at the first update past the delay. Reading this late lets the tween pick up from
    // where an earlier one left the property. A relative end becomes absolute here: with x at 3,
    // an offset of 2 gives an end of 5.
    if (!r.started) {
        r.started = true;
        if (r.property != TweenProperty::Value) {
            const Vector4 current = Read(r);
            for (int i = 0; i < 4; ++i)
                if (r.mask & (1u << i)) {
                    r.from[i] = current[i];
                    if (r.relative)
                        r.to[i] += current[i];
                }
        } else if (r.relative) {
            r.to += r.from;
        }
    }
    // The epsilon above can let a time just short of the delay through, which would give a
    // slightly negative local time.
    const float local = std::max(time - r.delay, 0.0f);
    const bool endless = r.loops < 0;
    // A zero duration ends at once, whatever the loop count, which also keeps the division below
    // from dividing by zero.
    if (r.duration <= 0.0f || (!endless && local + kTimeEpsilon >= r.duration * static_cast<float>(r.loops))) {
        // An even number of Yoyo rounds finishes on the way back: two rounds go from start to end
        // to start, so the final value is `from`. The last write uses the exact value and bypasses
        // the ease.
        const bool backAtStart = r.duration > 0.0f && r.loopType == LoopType::Yoyo && r.loops % 2 == 0;
        Write(r, backAtStart ? r.from : r.to);
        FinishRecord(index);
        return;
    }
    // The whole part is the round and the fraction the position in it. With a duration of 0.2 and
    // a local time of 0.25, rounds is 1.25: round 1 at t 0.25, which Yoyo mirrors to 0.75.
    const float rounds = local / r.duration;
    const float round = std::floor(rounds);
    float t = rounds - round;
    if (r.loopType == LoopType::Yoyo && static_cast<int64_t>(round) % 2 == 1)
        t = 1.0f - t;
    const float e = Easing::Evaluate(r.ease, t);
    Write(r, r.from + (r.to - r.from) * e);
}

void TweenSystem::SetSequenceTime(int32_t index, float time) {
    TweenRecord& s = Record(index);
    if (s.completed || s.killed)
        return;
    // Insert can add items out of order, so they are sorted once, on the first update. The strict
    // comparison leaves items with equal times in the order they were added. This comes before the
    // delay check, so a sequence counts as started while it is still waiting.
    if (!s.started) {
        s.started = true;
        // Stable sort by start time (a few items; no allocation).
        for (size_t i = 1; i < s.items.size(); ++i)
            for (size_t j = i; j > 0 && s.items[j - 1].at > s.items[j].at; --j)
                std::swap(s.items[j - 1], s.items[j]);
    }
    s.time = time;
    const float local = time - s.delay;
    if (local < 0.0f)
        return;
    // While this is set, a Kill with completion coming from a callback only leaves a request in
    // `jumpToEnd`, so this loop is not entered a second time for the same sequence.
    s.updating = true;
    // Items do not change once the sequence has started, so indices stay put while callbacks run.
    for (size_t k = 0; k < s.items.size(); ++k) {
        TweenRecord::Item& item = s.items[k];
        // Every item already reached is visited again on each update, so one long step plays all
        // the items it passed, in order. Finished children return at once and callbacks are held
        // back by `fired`.
        if (local + kTimeEpsilon < item.at)
            continue;
        if (item.tween < 0) {
            if (!item.fired) {
                // Marked before the call so that the callback cannot be run again from within
                // itself.
                item.fired = true;
                if (item.callback)
                    item.callback();
            }
        } else {
            // The child gets time relative to its own start: at 0.5 in the sequence, one placed at
            // 0.2 is set to 0.3. Its delay is then taken off in SetTweenTime.
            SetTime(item.tween, std::max(local - item.at, 0.0f));
        }
        // The callback or setter just run may have killed the sequence; the remaining items and
        // the completion callback must then not run.
        if (s.killed) {
            s.updating = false;
            return;
        }
    }
    s.updating = false;
    // Checked after the loop, so the completion callback follows every item, including those that
    // end at the same moment.
    if (local + kTimeEpsilon >= s.sequenceDuration)
        FinishRecord(index);
}

void TweenSystem::OnUpdateEnd() {
    const int64_t frame = Time::FrameCount();
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    const size_t n = m_active.size();  // tweens made by callbacks below start next frame
    for (size_t i = 0; i < n; ++i) {
        const int32_t index = m_active[i];
        TweenRecord& r = Record(index);
        if (!r.used || r.killed || r.completed || r.parent >= 0)
            continue;
        // The tween stops where it is; its completion callback is not called, since the object it
        // may use is gone.
        if (!Alive(r)) {
            r.killed = true;
            continue;
        }
        if (r.jumpToEnd) {
            // Completion asked for from inside its own callbacks: finish now.
            r.jumpToEnd = false;
            if (r.loops < 0)
                r.loops = 1;
            // One second past the end leaves no doubt that rounding could keep the last round or
            // item from finishing.
            SetTime(index, Span(r) + 1.0f);
            continue;
        }
        // In the frame it was made a tween gets a step of 0, so it shows its start value instead
        // of skipping a frame's worth of time.
        const float dt = r.createdFrame == frame ? 0.0f : (r.unscaled ? unscaled : scaled);
        SetTime(index, r.time + dt);
    }
    // Finished and killed records go back to the pool; order of the rest is kept.
    size_t w = 0;
    // Compacts in place: `w` trails `i`, so survivors slide down over dropped entries. The loop
    // covers the full current size, not `n`, or tweens made during this pass would be lost.
    for (size_t i = 0; i < m_active.size(); ++i) {
        const int32_t index = m_active[i];
        TweenRecord& r = Record(index);
        if (!r.used)
            continue;
        // A child leaves the active list here but stays in use, reached from now on through its
        // sequence's items.
        if (r.parent >= 0) {
            // Owned by a sequence now; released with it.
            if (!Record(r.parent).used)
                Release(index);
            continue;
        }
        if (r.killed || r.completed) {
            Release(index);
            continue;
        }
        m_active[w++] = index;
    }
    m_active.resize(w);
}

// ---- control --------------------------------------------------------------------------------

void TweenSystem::Kill(int32_t index, bool complete) {
    TweenRecord& r = Record(index);
    if (!r.used || r.killed || r.completed)
        return;
    if (complete) {
        // The sequence is in the middle of its own update, so the jump waits for a later pass of
        // OnUpdateEnd.
        if (r.updating) {
            r.jumpToEnd = true;
            return;
        }
        // Completing an endless tween needs an end to jump to, so it is cut to one round and lands
        // on its end value.
        if (r.loops < 0)
            r.loops = 1;
        // Jumping past the whole span also starts a tween still in its delay, so its start value
        // is read before the end is written. A sequence plays its remaining items in order on the
        // way.
        SetTime(index, Span(r) + 1.0f);
        if (Record(index).completed)
            return;
    }
    Record(index).killed = true;
}

// Matches the exact object or its GameObject: passing a GameObject finds tweens on its components,
// while passing one component does not find those of its siblings. A sequence matches if any child
// does, so a search by target takes in the whole sequence.
bool TweenSystem::Matches(const TweenRecord& r, const Object& target) const {
    if (r.hasTarget && (r.target.AsObject() == &target || r.targetObject.AsObject() == &target))
        return true;
    if (r.hasLink && (r.link.AsObject() == &target || r.linkObject.AsObject() == &target))
        return true;
    for (const TweenRecord::Item& item : r.items)
        if (item.tween >= 0 && Matches(m_records[static_cast<size_t>(item.tween)], target))
            return true;
    return false;
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int count = 0;
    // Index loop: completing may run callbacks that make new tweens.
    for (size_t i = 0; i < m_active.size(); ++i) {
        const int32_t index = m_active[i];
        const TweenRecord& r = Record(index);
        if (!r.used || r.killed || r.completed || r.parent >= 0 || !Matches(r, target))
            continue;
        Kill(index, complete);
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (const int32_t index : m_active) {
        const TweenRecord& r = m_records[static_cast<size_t>(index)];
        // Children are not tested by themselves; Matches finds them through their sequence.
        if (r.used && !r.killed && !r.completed && r.parent < 0 && Matches(r, target))
            return true;
    }
    return false;
}

// No completion callbacks run and no values jump. Marking the sequences is enough for their
// children, which only move when driven. Records stay listed until the next pass, so tweens made
// right after this call are unaffected.
void TweenSystem::KillAll() {
    for (const int32_t index : m_active) {
        TweenRecord& r = Record(index);
        if (r.used && r.parent < 0)
            r.killed = true;
    }
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (const int32_t index : m_active) {
        const TweenRecord& r = m_records[static_cast<size_t>(index)];
        // A sequence counts as one however many children it has, and records waiting for release
        // are left out.
        if (r.used && !r.killed && !r.completed && r.parent < 0)
            ++count;
    }
    return count;
}

}  // namespace ry
