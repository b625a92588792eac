// Tween: a handle to one running tween. The factories start a tween of a target's property towards
// an end value over a duration (seconds); the setters shape it before it runs:
//
//   Tween::Fade(image, 0.0f, 4.0f).OnComplete([this] { Reset(); });
//   Tween::ScaleUniform(GetTransform(), 1.2f, 0.2f).SetEase(Ease::InOutBounce);
//   Tween::AnchorPosX(rect, 455.0f, 0.2f);
//
// Defaults: ease OutQuad, no delay, one round, scaled time. The start value is the property's value
// when the tween starts (after its delay); SetRelative makes the end value an offset from it. A
// handle is a small value; once its tween has finished or was killed every call on it is a no-op.
// Tweens end with their target; SetLink ties one to another object too (the component whose
// callback it runs, so the callback never outlives it).
//
// Handles must be set up in the frame the tween is made (before it first runs) for the delay, ease
// and loops to apply from the start.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenProperty.h"

namespace ry {

class Graphic;
class RectTransform;
struct TweenRecord;

class Tween {
public:
    Tween() = default;

    // World position.
    static Tween Move(Transform& target, const Vector3& to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    // Local position.
    static Tween LocalMove(Transform& target, const Vector3& to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween LocalMoveZ(Transform& target, float to, float duration);
    // UI anchored position.
    static Tween AnchorPos(RectTransform& target, const Vector2& to, float duration);
    static Tween AnchorPosX(RectTransform& target, float to, float duration);
    static Tween AnchorPosY(RectTransform& target, float to, float duration);
    // Local scale.
    static Tween Scale(Transform& target, const Vector3& to, float duration);
    static Tween ScaleUniform(Transform& target, float to, float duration);
    // Image (or text) alpha and colour.
    static Tween Fade(Graphic& target, float alpha, float duration);
    static Tween ColorTo(Graphic& target, const Color& to, float duration);
    // A float from `from` to `to` handed to `setter` every frame (no target: link it to its owner).
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever
    Tween& SetRelative(bool relative = true);
    Tween& SetUnscaled(bool unscaled = true);  // runs on unscaled time (pause menus)
    Tween& SetLink(Object& owner);
    Tween& OnComplete(std::function<void()> callback);  // called once, when it finishes

    // Stops it; with complete, it first jumps to its end value and calls its completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;   // not finished and not killed
    bool IsPlaying() const;  // active and past its delay
    float Duration() const;  // of one round, 0 once inactive
    float Elapsed() const;   // since it was first updated, delay included

    // Every tween (and sequence) on `target`: its own object or a component of it, or linked to it.
    static int KillTweensOf(Object& target, bool complete = false);
    static bool IsTweening(Object& target);
    static int ActiveCount();
    static void KillAll();

    bool operator==(const Tween&) const = default;

private:
    friend class Sequence;
    Tween(int32_t index, uint32_t generation) : m_index(index), m_generation(generation) {}
    static Tween Make(TweenProperty property, Object* target, Transform* transform, RectTransform* rect,
                      Graphic* graphic, const Vector4& to, uint8_t mask, float duration);
    TweenRecord* Get() const;

    int32_t m_index = -1;
    uint32_t m_generation = 0;
};

}  // namespace ry
