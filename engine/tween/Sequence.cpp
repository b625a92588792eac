/*
 * Builds a timeline of tweens, intervals and callbacks through chained calls on a light handle;
 * the data lives in a TweenSystem record. The handle finds its record by index and generation, and
 * once that record is no longer live, changes do nothing and queries give false or 0. Two times in
 * the record steer the building: cursor, where the next appended item goes, and lastAppendAt, the
 * start that Join reuses.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace ry {

Sequence Sequence::Create() {
    TweenSystem& system = TweenSystem::Get();
    const int32_t index = system.CreateRecord(TweenProperty::Sequence);
    return Sequence(index, system.Record(index).generation);
}

TweenRecord* Sequence::Get() const {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->Live(m_index, m_generation) : nullptr;
}

void Sequence::Add(Tween tween, float at, bool isAppend) {
    TweenRecord* s = Get();
    if (!s)
        return;
    TweenSystem& system = *TweenSystem::Find();
    TweenRecord* t = system.Live(tween.m_index, tween.m_generation);
    if (!t) {
        Log::Error("TWEEN: a finished or killed tween cannot be added to a sequence");
        return;
    }
    // A refused tween leaves lastAppendAt and the cursor as they were. Insert comes through here
    // too, so a Join after an Insert starts at the inserted time.
    if (!system.AddToSequence(m_index, tween.m_index, at))
        return;
    s->lastAppendAt = at;
    if (isAppend)
        s->cursor = at + system.Span(*t);
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenRecord* s = Get())
        Add(tween, s->cursor, true);
    return *this;
}

// Appending a tween that spans 2 seconds to an empty sequence puts the cursor at 2; joining one
// that spans 3 starts it at 0 as well and moves the cursor to 3, where the next Append begins. The
// parent test skips a tween that Add did not take.
Sequence& Sequence::Join(Tween tween) {
    if (TweenRecord* s = Get()) {
        Add(tween, s->lastAppendAt, false);
        // A joined tween that outlasts the appended one pushes the end out too.
        if (TweenRecord* t = TweenSystem::Find()->Live(tween.m_index, tween.m_generation); t && t->parent == m_index)
            s->cursor = std::max(s->cursor, s->lastAppendAt + TweenSystem::Find()->Span(*t));
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    // NaN compares false with any number, so the test for negatives alone would let it through.
    if (std::isnan(at) || at < 0.0f) {
        Log::Error("TWEEN: Insert needs a time of 0 or more seconds; using 0");
        at = 0.0f;
    }
    if (Get())
        Add(tween, at, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* s = Get()) {
        if (s->started) {
            Log::Error("TWEEN: a sequence that has started cannot take more intervals");
            return *this;
        }
        if (std::isnan(seconds) || seconds < 0.0f) {
            Log::Error("TWEEN: an interval must be 0 or more seconds; ignored");
            return *this;
        }
        s->cursor += seconds;
        // Lets an interval at the end count towards the length. With the cursor at 2, half a
        // second makes it 2.5, but a duration already at 4 through an inserted tween stays 4.
        s->sequenceDuration = std::max(s->sequenceDuration, s->cursor);
    }
    return *this;
}

// The cursor is not advanced here: a callback takes up no time on the timeline.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenRecord* s = Get())
        TweenSystem::Find()->AddCallback(m_index, s->cursor, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (std::isnan(at) || at < 0.0f) {
        Log::Error("TWEEN: InsertCallback needs a time of 0 or more seconds; using 0");
        at = 0.0f;
    }
    if (Get())
        TweenSystem::Find()->AddCallback(m_index, at, std::move(callback));
    return *this;
}

// Negative delays become 0. NaN is caught separately because std::max with NaN as its first
// argument returns NaN.
Sequence& Sequence::SetDelay(float seconds) {
    if (TweenRecord* s = Get()) {
        if (s->started)
            Log::Error("TWEEN: SetDelay on a sequence that has started changes nothing");
        else
            s->delay = std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    if (TweenRecord* s = Get())
        s->unscaled = unscaled;
    return *this;
}

Sequence& Sequence::SetLink(Object& owner) {
    if (TweenRecord* s = Get()) {
        s->hasLink = true;
        s->link = Ref<Object>(&owner);
        // Finds the game object behind the owner: the owner itself or the one its component sits
        // on, and null for other kinds of Object.
        GameObject* o = dynamic_cast<GameObject*>(&owner);
        if (!o)
            if (auto* c = dynamic_cast<Component*>(&owner))
                o = &c->GetGameObject();
        s->linkObject = Ref<GameObject>(o);
    }
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (TweenRecord* s = Get())
        s->onComplete = std::move(callback);
    return *this;
}

void Sequence::Kill(bool complete) {
    if (Get())
        TweenSystem::Find()->Kill(m_index, complete);
}

bool Sequence::IsActive() const {
    return Get() != nullptr;
}

// False during the delay: with a delay of 1, a started sequence at time 0.4 is active but not yet
// playing.
bool Sequence::IsPlaying() const {
    const TweenRecord* s = Get();
    return s && s->started && s->time >= s->delay;
}

float Sequence::Duration() const {
    const TweenRecord* s = Get();
    return s ? s->sequenceDuration : 0.0f;
}

float Sequence::Elapsed() const {
    const TweenRecord* s = Get();
    return s ? s->time : 0.0f;
}

}  // namespace ry
