// Sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::ScaleUniform(t, 1.2f, 0.2f))      // 0.0 .. 0.2
//    .Append(Tween::Fade(image, 0.0f, 2.0f))          // 0.2 .. 2.2
//    .Join(Tween::MoveY(t, 2.0f, 1.0f))               // 0.2 .. 1.2, with the fade
//    .AppendInterval(0.5f)                            // the end moves to 2.7
//    .AppendCallback([] { ... })                      // at 2.7
//    .OnComplete([] { ... });                         // once, at 2.7, after everything else
//
// Append places a tween at the current end; Join places it where the last appended (or inserted)
// one starts; Insert at a given time. A tween's own delay shifts it within the sequence. Tweens added
// to a sequence are driven by it (its time scale, its delay) and must not have run yet; nothing can
// be added once the sequence has started. Tweens that start at the same time start in the order they
// were added, so a later tween of the same property reads the value the earlier one left.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace ry {

struct TweenRecord;

class Sequence {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    Sequence& SetDelay(float seconds);
    Sequence& SetUnscaled(bool unscaled = true);
    Sequence& SetLink(Object& owner);
    Sequence& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;
    bool IsPlaying() const;  // active and past its delay
    float Duration() const;  // of the timeline (without its own delay)
    float Elapsed() const;

    bool operator==(const Sequence&) const = default;

private:
    Sequence(int32_t index, uint32_t generation) : m_index(index), m_generation(generation) {}
    TweenRecord* Get() const;
    void Add(Tween tween, float at, bool isAppend);

    int32_t m_index = -1;
    uint32_t m_generation = 0;
};

}  // namespace ry
