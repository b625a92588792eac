#include "game/level/Teleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionHandle.h"
#include "game/agent/ActionTeleport.h"
#include "game/agent/Agent.h"
#include "game/agent/E_PropKey.h"
#include "game/agent/Registry.h"
#include "game/anim/AnimComponent.h"
#include "game/player/Player.h"

namespace game {

namespace {

constexpr float kArrivalTimeout = 2.0f;  // seconds past the delay after which the hero is let go anyway
constexpr float kArrived = 0.05f;        // the hero stands this near the destination once moved

}  // namespace

void Teleport::OnEnable() {
    Registry<Teleport>::Add(*this);
}

void Teleport::OnDisable() {
    Registry<Teleport>::Remove(*this);
}

void Teleport::OnTriggerEnter(ry::Collider& other) {
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player)
        return;
    player->Teleport(this);
    // The hero's teleport only stops it and remembers the point; the move itself is the hero's
    // teleport state, which needs the teleport action, and the hero stays stopped until someone
    // lets go. The point does both, or the hero would stand frozen on it for good.
    Agent* hero = player->Agent();
    AnimComponent* anim = hero ? hero->GetComponent<AnimComponent>() : nullptr;
    if (!anim || !Destination.Get())
        return;
    ActionHandle<ActionTeleport> action = ActionFactory::Create<ActionTeleport>();
    if (!action)
        return;
    action->Teleport = ry::Ref<Teleport>(this);
    anim->HandleAction(std::move(action));
    StartRoutine(LetTheHeroGo(ry::Ref<Agent>(hero)));
}

ry::Routine Teleport::LetTheHeroGo(ry::Ref<Agent> hero) {
    co_await ry::WaitSeconds(TeleportDelay);
    float waited = 0.0f;
    while (waited < kArrivalTimeout) {
        const Agent* h = hero.Get();
        const ry::Transform* there = Destination.Get();
        if (!h || !there || ry::Math::Distance(h->Position(), there->Position()) <= kArrived)
            break;
        co_await ry::WaitNextFrame();
        waited += ry::Time::DeltaTime();
    }
    if (Agent* h = hero.Get()) {
        h->BlackBoard.SetStop(false);
        h->WorldState.SetWSProperty(E_PropKey::E_TELEPORT, false);
    }
}

}  // namespace game
