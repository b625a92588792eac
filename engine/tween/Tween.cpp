/*
 * Turns each factory call into a record in the tween system's pool and hands back a small handle
 * made of the record's index and generation. The factories funnel into Make; the setters and
 * queries look the record up again through Get and do nothing, or give a neutral answer, once it
 * is no longer live. Nothing is animated here: the system reads the start value and writes the
 * property later, when it updates the record. Values of all kinds travel as a Vector4 plus a bit
 * mask naming the components that count.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ry {
namespace {

float CheckedDuration(float duration) {
    // NaN needs its own test because every comparison with it is false, so `duration < 0.0f` alone
    // would let it through.
    if (std::isnan(duration) || duration < 0.0f) {
        Log::Error("TWEEN: a duration must be 0 or more seconds; the tween ends at once");
        return 0.0f;
    }
    return duration;
}

// Finds the GameObject whose destruction must end the tween. Null means the object is neither a
// GameObject nor a component; TweenSystem::Alive then treats a target as gone, but still accepts a
// link for as long as its own reference holds.
GameObject* OwnerOf(Object& o) {
    if (auto* g = dynamic_cast<GameObject*>(&o))
        return g;
    if (auto* c = dynamic_cast<Component*>(&o))
        return &c->GetGameObject();
    return nullptr;
}

}  // namespace

// The lookup is repeated on every call instead of keeping a pointer, because the pool reuses
// records. Null covers a default handle, a finished or killed tween, and the absence of a running
// system.
TweenRecord* Tween::Get() const {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->Live(m_index, m_generation) : nullptr;
}

// `to` holds the end value and `mask` the components it applies to: MoveY to 2 passes (0, 2, 0, 0)
// with mask 0x2, so the zeros in x and z are never written. The start value is left out on
// purpose, since it is read only when the delay has passed.
Tween Tween::Make(TweenProperty property, Object* target, Transform* transform, RectTransform* rect, Graphic* graphic,
                  const Vector4& to, uint8_t mask, float duration) {
    TweenSystem& system = TweenSystem::Get();
    const int32_t index = system.CreateRecord(property);
    TweenRecord& r = system.Record(index);
    r.to = to;
    r.mask = mask;
    r.duration = CheckedDuration(duration);
    if (target) {
        r.hasTarget = true;
        r.target = Ref<Object>(target);
        // The owning GameObject is kept beside the target itself, so the tween can end as soon as
        // that object is marked destroyed, and a search by GameObject finds tweens on its
        // components.
        r.targetObject = Ref<GameObject>(OwnerOf(*target));
        r.transform = transform;
        r.rect = rect;
        r.graphic = graphic;
    }
    return Tween(index, r.generation);
}

Tween Tween::Move(Transform& t, const Vector3& to, float d) {
    return Make(TweenProperty::Position, &t, &t, nullptr, nullptr, Vector4(to, 0.0f), 0x7, d);
}
Tween Tween::MoveX(Transform& t, float to, float d) {
    return Make(TweenProperty::Position, &t, &t, nullptr, nullptr, Vector4(to, 0.0f, 0.0f, 0.0f), 0x1, d);
}
Tween Tween::MoveY(Transform& t, float to, float d) {
    return Make(TweenProperty::Position, &t, &t, nullptr, nullptr, Vector4(0.0f, to, 0.0f, 0.0f), 0x2, d);
}
Tween Tween::MoveZ(Transform& t, float to, float d) {
    return Make(TweenProperty::Position, &t, &t, nullptr, nullptr, Vector4(0.0f, 0.0f, to, 0.0f), 0x4, d);
}
Tween Tween::LocalMove(Transform& t, const Vector3& to, float d) {
    return Make(TweenProperty::LocalPosition, &t, &t, nullptr, nullptr, Vector4(to, 0.0f), 0x7, d);
}
Tween Tween::LocalMoveX(Transform& t, float to, float d) {
    return Make(TweenProperty::LocalPosition, &t, &t, nullptr, nullptr, Vector4(to, 0.0f, 0.0f, 0.0f), 0x1, d);
}
Tween Tween::LocalMoveY(Transform& t, float to, float d) {
    return Make(TweenProperty::LocalPosition, &t, &t, nullptr, nullptr, Vector4(0.0f, to, 0.0f, 0.0f), 0x2, d);
}
Tween Tween::LocalMoveZ(Transform& t, float to, float d) {
    return Make(TweenProperty::LocalPosition, &t, &t, nullptr, nullptr, Vector4(0.0f, 0.0f, to, 0.0f), 0x4, d);
}
Tween Tween::AnchorPos(RectTransform& t, const Vector2& to, float d) {
    // The same object is passed as lifetime target, transform and rect; reading and writing this
    // property go through the rect pointer.
    return Make(TweenProperty::AnchoredPosition, &t, &t, &t, nullptr, Vector4(to.x, to.y, 0.0f, 0.0f), 0x3, d);
}
Tween Tween::AnchorPosX(RectTransform& t, float to, float d) {
    return Make(TweenProperty::AnchoredPosition, &t, &t, &t, nullptr, Vector4(to, 0.0f, 0.0f, 0.0f), 0x1, d);
}
Tween Tween::AnchorPosY(RectTransform& t, float to, float d) {
    return Make(TweenProperty::AnchoredPosition, &t, &t, &t, nullptr, Vector4(0.0f, to, 0.0f, 0.0f), 0x2, d);
}
Tween Tween::Scale(Transform& t, const Vector3& to, float d) {
    return Make(TweenProperty::Scale, &t, &t, nullptr, nullptr, Vector4(to, 0.0f), 0x7, d);
}
Tween Tween::ScaleUniform(Transform& t, float to, float d) {
    return Make(TweenProperty::Scale, &t, &t, nullptr, nullptr, Vector4(to, to, to, 0.0f), 0x7, d);
}
Tween Tween::Fade(Graphic& g, float alpha, float d) {
    // Alpha travels in x, so the mask is 0x1 and not the w bit, as it would be in a full colour.
    return Make(TweenProperty::Alpha, &g, nullptr, nullptr, &g, Vector4(alpha, 0.0f, 0.0f, 0.0f), 0x1, d);
}
Tween Tween::ColorTo(Graphic& g, const Color& to, float d) {
    return Make(TweenProperty::Color, &g, nullptr, nullptr, &g, Vector4(to.r, to.g, to.b, to.a), 0xF, d);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t =
        Make(TweenProperty::Value, nullptr, nullptr, nullptr, nullptr, Vector4(to, 0.0f, 0.0f, 0.0f), 0x1, duration);
    // There is no property to sample, so the start value is stored now and SetTweenTime skips its
    // read for this kind. With no target either, only a link can end the tween early.
    TweenRecord& r = TweenSystem::Get().Record(t.m_index);
    r.from = Vector4(from, 0.0f, 0.0f, 0.0f);
    r.setter = std::move(setter);
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Get())
        r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Get()) {
        // Each update subtracts the delay from the running time, so a late change would make the
        // tween jump: at time 0.5, a new delay of 0.3 would throw it back to 0.2.
        if (r->started) {
            Log::Error("TWEEN: SetDelay on a tween that has started changes nothing");
        } else {
            r->delay = std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Get()) {
        if (loops == 0 || loops < -1) {
            Log::Error("TWEEN: loops must be -1 (for ever) or 1 and more; using 1");
            loops = 1;
        }
        // A sequence needs a finite length from each child. AddToSequence applies the same limit
        // to loops that were set before the tween was added.
        if (loops < 0 && r->parent >= 0) {
            Log::Error("TWEEN: a tween in a sequence cannot loop for ever; it plays one round");
            loops = 1;
        }
        r->loops = loops;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* r = Get()) {
        // At the start a relative end value is turned into an absolute one, so the flag has no
        // meaning after that.
        if (r->started)
            Log::Error("TWEEN: SetRelative on a tween that has started changes nothing");
        else
            r->relative = relative;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenRecord* r = Get())
        r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(Object& owner) {
    if (TweenRecord* r = Get()) {
        // The flag is separate from the reference so that an empty reference can mean "the owner
        // is gone" and not "no link was set". A second call replaces the earlier link.
        r->hasLink = true;
        r->link = Ref<Object>(&owner);
        r->linkObject = Ref<GameObject>(OwnerOf(owner));
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Get())
        r->onComplete = std::move(callback);
    return *this;
}

// A successful Get proves that the system exists, so Find needs no null check. The record is only
// marked here and returns to the pool at the end of an update pass.
void Tween::Kill(bool complete) {
    if (Get())
        TweenSystem::Find()->Kill(m_index, complete);
}

bool Tween::IsActive() const {
    return Get() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Get();
    // `started` is set when the delay has run out, so a tween still waiting is active but not
    // playing.
    return r && r->started;
}

float Tween::Duration() const {
    const TweenRecord* r = Get();
    return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
    const TweenRecord* r = Get();
    return r ? r->time : 0.0f;
}

int Tween::KillTweensOf(Object& target, bool complete) {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool Tween::IsTweening(Object& target) {
    TweenSystem* system = TweenSystem::Find();
    return system && system->IsTweening(target);
}

int Tween::ActiveCount() {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->ActiveCount() : 0;
}

void Tween::KillAll() {
    if (TweenSystem* system = TweenSystem::Find())
        system->KillAll();
}

}  // namespace ry
