// TweenSystem: runs every tween and sequence of the runtime, as an ry::Subsystem at the end of the
// frame's update step (after OnUpdate, before routines). Tweens and sequences live in one pool of
// records that are reused, so steady play allocates nothing per frame. Game code uses the Tween and
// Sequence handles; this class is their back end.
//
// Timing: a tween's clock starts in the frame it is created (that frame adds no time, every later
// frame adds its delta time: scaled by default, unscaled on request), so a 0.2 s tween made in
// frame N reaches its end value in the update of the frame whose game time is 0.2 s later. The
// start value is read when the delay is over. The end value is written exactly and the completion
// callback runs once, after it. A tween is killed, silently, once its target or its link (an object
// whose life it shares) is destroyed; a sequence goes with any of its tweens' targets.
//
// Depends on tweeny (the curves, Easing.cpp), engine/ui (RectTransform, Graphic).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenRecord.h"

namespace ry {

class TweenSystem : public Subsystem {
public:
    // The pool starts with room for this many tweens and sequences at once (and this many steps
    // per sequence), so that a session's panels, counters and pop-ups reuse records without
    // allocating; beyond it the pool grows, and stays grown.
    static constexpr int kRecordsAhead = 64;
    static constexpr int kItemsAhead = 8;

    TweenSystem();
    void OnUpdateEnd() override;

    // The current runtime's tween system (created on first use).
    static TweenSystem& Get();
    static TweenSystem* Find();

    // Back end of the handles.
    int32_t CreateRecord(TweenProperty property);
    TweenRecord* Live(int32_t index, uint32_t generation);  // null once finished, killed or reused
    TweenRecord& Record(int32_t index) { return m_records[static_cast<size_t>(index)]; }
    void Kill(int32_t index, bool complete);
    // Adds a fresh tween (one that has not run yet) to a sequence that has not started.
    bool AddToSequence(int32_t sequence, int32_t tween, float at);
    void AddCallback(int32_t sequence, float at, std::function<void()> callback);

    int KillTweensOf(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    void KillAll();
    int ActiveCount() const;  // running on their own (sequences count once)
    int RecordCount() const { return static_cast<int>(m_records.size()); }  // pool size, grows only

    // Span of a record on a timeline: delay + duration x loops (one round for endless loops).
    float Span(const TweenRecord& r) const;

private:
    bool Alive(const TweenRecord& r) const;
    bool Matches(const TweenRecord& r, const Object& target) const;
    void SetTime(int32_t index, float time);
    void SetTweenTime(int32_t index, float time);
    void SetSequenceTime(int32_t index, float time);
    void FinishRecord(int32_t index);
    void Release(int32_t index);
    Vector4 Read(const TweenRecord& r) const;
    void Write(TweenRecord& r, const Vector4& value);

    std::deque<TweenRecord> m_records;  // stable addresses: callbacks may add records mid-update
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_active;  // top-level records in creation order
};

}  // namespace ry
