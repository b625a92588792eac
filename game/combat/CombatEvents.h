// CombatEvents: what the fight's rules decided, raised by whoever decided it (the melee and whirl
// states today; arrows and hazards later) and heard by whoever shows or books it (the coin manager,
// the hero's hit counter, the HUD, the camera, the effects, the spawn zones, quests).
//
// The deciders keep every rule of the fight (reach, cones, blocks, damage, the actions they send
// to the victim) and raise the result once it is applied, so a listener sees the victim's new state.
// For one blow the order is: the outcome (Blocked, Injured, Killed or HeroHurt), then Struck when it
// landed. Listeners are called in the order they connected; they must not assume an order between
// different listeners of one event. The pointers in an event are valid for the dispatch (nothing
// is destroyed before the end of the frame); a listener that keeps one keeps a ry::Ref.
//
//   CombatEvents::Killed.Connect(this, [this](const KilledEvent& e) { AddCoins(e.Coins); });
#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/combat/CacheData.h"

namespace ry {
class Component;
class Transform;
}  // namespace ry

namespace game {

class Agent;

// A blow landed (it was not blocked): raised after its outcome event.
struct StruckEvent {
    Agent* Attacker = nullptr;  // null: no one (a hazard)
    Agent* Victim = nullptr;
    float Damage = 0.0f;  // health taken (the victim's health is already lowered)
};

// A blow was parried by the victim's guard.
struct BlockedEvent {
    Agent* Attacker = nullptr;
    Agent* Victim = nullptr;
    ry::Vector3 Position{};   // where the victim stands
    ry::Vector3 Direction{};  // the victim's facing
};

// A blow hurt the victim (not the hero) without killing it.
struct InjuredEvent {
    Agent* Attacker = nullptr;
    Agent* Victim = nullptr;
    ry::Vector3 Position{};
    ry::Vector3 Direction{};
};

// A blow killed the victim (not the hero); Coins is what the kill pays the hero.
struct KilledEvent {
    Agent* Attacker = nullptr;
    Agent* Victim = nullptr;
    int Coins = 0;
    bool FromBehind = false;  // the one-blow kill of a victim with its back turned
    ry::Vector3 Position{};
    ry::Vector3 Direction{};
};

// The hero was hurt (its health is already lowered; its own death follows from its health).
struct HeroHurtEvent {
    Agent* Attacker = nullptr;  // null: no one (a hazard)
    Agent* Hero = nullptr;
    float Damage = 0.0f;
};

// The hero's strike broke a prop; Coins is what it pays.
struct BreakableBrokenEvent {
    ry::Component* Prop = nullptr;
    int Coins = 0;
};

// The hero's count of hits landed in a row changed (0: reset).
struct HitCounterChangedEvent {
    int Count = 0;
};

// The hero began the strike that ends a full combo (ComboIndex: its place in the combo table).
struct ComboFinishedEvent {
    Agent* Attacker = nullptr;
    int ComboIndex = 0;
};

// A finishing strike began against a living target: the fight slows down and the view narrows.
// The numbers are the strike's: time scale to TimeScale over TimeScaleTime seconds, field of view
// to Fov over FovTime, and both back after BackAfter seconds.
struct FinishingStrikeEvent {
    Agent* Attacker = nullptr;
    float TimeScale = 1.0f;
    float TimeScaleTime = 0.0f;
    float Fov = 0.0f;
    float FovTime = 0.0f;
    float BackAfter = 0.0f;
};

// A bowman loosed an arrow: it is to fly from From along Direction at Speed units per second and
// take Damage from the hero it hits (the arrows' manager makes it).
struct ArrowLoosedEvent {
    Agent* Shooter = nullptr;
    ry::Vector3 From{};
    ry::Vector3 Direction{};
    float Speed = 0.0f;
    float Damage = 0.0f;
};

// A whirl's spinning blades are to show around Parent (the whirler's transform). The effects that
// show them put the copy they show into Blades; the whirler keeps it and hands it back with
// WhirlBladesDone. Blades stays empty when nothing shows them.
struct WhirlBladesEvent {
    Agent* Whirler = nullptr;
    ry::Transform* Parent = nullptr;
    CacheData Blades;
};

// A whirl's blades are over (the copy goes back where it came from).
struct WhirlBladesDoneEvent {
    CacheData Blades;
};

// The hero came out of a teleport: the game camera is to be re-placed at CameraPosition, looking
// at LookAt.
struct HeroTeleportedEvent {
    Agent* Hero = nullptr;
    ry::Vector3 CameraPosition{};
    ry::Vector3 LookAt{};
};

class CombatEvents {
public:
    static inline ry::Signal<const StruckEvent&> Struck;
    static inline ry::Signal<const BlockedEvent&> Blocked;
    static inline ry::Signal<const InjuredEvent&> Injured;
    static inline ry::Signal<const KilledEvent&> Killed;
    static inline ry::Signal<const HeroHurtEvent&> HeroHurt;
    static inline ry::Signal<const BreakableBrokenEvent&> BreakableBroken;
    static inline ry::Signal<const HitCounterChangedEvent&> HitCounterChanged;
    static inline ry::Signal<const ComboFinishedEvent&> ComboFinished;
    static inline ry::Signal<const FinishingStrikeEvent&> FinishingStrike;
    static inline ry::Signal<const ArrowLoosedEvent&> ArrowLoosed;
    static inline ry::Signal<WhirlBladesEvent&> WhirlBlades;  // a listener answers in Blades
    static inline ry::Signal<const WhirlBladesDoneEvent&> WhirlBladesDone;
    static inline ry::Signal<const HeroTeleportedEvent&> HeroTeleported;
};

}  // namespace game
