/*
 * Runs one use of an object from the hero's touch to the return of its input. OnTriggerEnter
 * starts the clips and sounds through OnInteractionStart and may attach the hero to a moving root,
 * which CancelParent undoes later. The input comes back by setting useMode, and three paths do so:
 * a sound stopping, GiveControlBack at the end of the use, and OnInteractionEnd when the object is
 * switched off early. m_ControlPending tells that last path whether a hand-back is still
 * outstanding.
 */
#include "game/level/TriggerObject.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/Registry.h"
#include "game/agent/WorldStateProp.h"
#include "game/camera/CameraBehaviour.h"
#include "game/player/Player.h"

namespace game {

namespace {

const ry::Vector3 kSettle(0.0f, -3.0f, 0.0f);  // the hero's drop back to the ground after a ride

// Null without a player, so callers have to check before moving the hero.
ry::Transform* HeroTransform() {
    Player* player = Player::Instance();
    return player ? &player->GetTransform() : nullptr;
}

}  // namespace

TriggerObject::TriggerObject() {
    Invocable("CancelParent", &TriggerObject::CancelParent);
    Invocable("OnInteractionStart", &TriggerObject::OnInteractionStart);
    Invocable("OnInteractionEnd", &TriggerObject::OnInteractionEnd);
}

void TriggerObject::OnEnable() {
    Registry<TriggerObject>::Add(*this);
}

void TriggerObject::OnDisable() {
    Registry<TriggerObject>::Remove(*this);
}

float TriggerObject::ObjectAnimLength() const {
    return ObjectAnim ? ObjectAnim->Length() : 0.0f;
}

float TriggerObject::UseLength() const {
    float length = ObjectAnimLength();
    // The longest part decides: a 3 second clip with a sound of Delay 1 and Life 4 gives 5
    // seconds, and with neither clip nor sounds the result is 0.
    for (const InteractionSound& sound : Sounds)
        length = std::max(length, sound.Delay + sound.Life);
    return length;
}

void TriggerObject::OnTriggerEnter(ry::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player"))
        return;
    if (ry::SphereCollider* sphere = GetComponent<ry::SphereCollider>())
        sphere->SetEnabled(false);  // it fires once
    OnInteractionStart();
    ry::Transform* hero = HeroTransform();
    if (hero && hero->Parent())
        ry::Log::Info(hero->Parent()->GetGameObject().Name());
    if (ChangePlayerPos && hero) {
        if (ry::Transform* ride = root.Get()) {
            // Zeroing the local position after parenting puts the hero exactly on the root, so it
            // follows the root's motion from there.
            hero->SetParent(ride, false);
            hero->SetLocalPosition(ry::Vector3(0.0f, 0.0f, 0.0f));
            // The ride is timed by the clip alone, not by UseLength, so a longer sound does not
            // keep the hero attached.
            Invoke("CancelParent", ObjectAnimLength());
        }
    }
}

void TriggerObject::OnInteractionStart() {
    if (CameraAnimation)
        if (CameraBehaviour* camera = CameraBehaviour::Instance())
            camera->PlayCameraAnim(CameraAnimation->Name(), true, false);
    if (ObjectAnim)
        if (ry::GameObject* object = InteractionObject.Get())
            if (ry::Animation* player = object->GetComponent<ry::Animation>()) {
                // Play takes a name, so the player must own the clip first; the check keeps a
                // repeated use from adding it twice.
                if (!player->HasClip(ObjectAnim->Name()))
                    player->AddClip(ObjectAnim);
                player->Play(ObjectAnim->Name());
            }
    for (const InteractionSound& sound : Sounds) {
        StartRoutine(PlaySoundRoutine(sound.Music, sound.Delay));
        // Every sound gets its stop routine even if its source is missing, because that routine
        // also returns the input.
        StartRoutine(StopSoundRoutine(sound.Music, sound.Delay + sound.Life));
    }
    // The use is over once the object's clip, its sounds and the hero's own use are: the hero's
    // input comes back then even when no sound gives it back.
    m_ControlPending = true;
    StartRoutine(GiveControlBack(UseLength()));
}

void TriggerObject::OnInteractionEnd() {
    // An object that stays on keeps its routines, so GiveControlBack finishes the use by itself.
    if (!DisableAfterUse)
        return;
    // Switching off cancels the pending hand-back: the hero gets its input now instead.
    if (m_ControlPending) {
        m_ControlPending = false;
        if (Player* player = Player::Instance())
            player->useMode = true;
    }
    GetGameObject().SetActive(false);
}

ry::Routine TriggerObject::PlaySoundRoutine(ry::Ref<ry::AudioSource> music, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    if (ry::AudioSource* source = music.Get())
        source->Play();
}

ry::Routine TriggerObject::StopSoundRoutine(ry::Ref<ry::AudioSource> music, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    if (ry::AudioSource* source = music.Get())
        source->Stop();
    // Runs whether or not the source still exists. With several sounds, the first to stop already
    // gives the input back.
    if (Player* player = Player::Instance())
        player->useMode = true;
}

ry::Routine TriggerObject::GiveControlBack(float after) {
    if (after > 0.0f)
        co_await ry::WaitSeconds(after);
    // The hero's own use (its clip may be the longer one) still holds its order: wait for its end.
    while (true) {
        // Looked up again on each pass, because the player or its agent may change between frames.
        // A missing or dead hero, or one without an order, ends the wait instead of holding it
        // forever.
        const Player* player = Player::Instance();
        const game::Agent* hero = player ? player->Agent() : nullptr;
        const WorldStateProp* order =
            hero && hero->IsAlive() ? hero->WorldState.GetWSProperty(E_PropKey::E_ORDER) : nullptr;
        if (!order || order->GetOrder() != AgentOrder::E_OrderType::E_USE)
            break;
        co_await ry::WaitNextFrame();
    }
    // Cleared before the input is returned, so a later OnInteractionEnd does not hand it back a
    // second time.
    m_ControlPending = false;
    if (Player* player = Player::Instance())
        player->useMode = true;
}

void TriggerObject::CancelParent() {
    Player* player = Player::Instance();
    if (!player)
        return;
    // The hero leaves the root before the controller moves it, so the drop of 3 units acts on a
    // hero no longer carried along.
    player->GetTransform().SetParent(nullptr, true);
    if (game::Agent* hero = player->Agent())
        if (ry::CharacterController* controller = hero->Controller.Get())
            controller->Move(kSettle);
}

}  // namespace game
