/*
 * Sets off a one-time box animation when an object tagged "Player" enters the trigger.
 */
#include "game/level/TriggerBedna.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerBedna::OnTriggerEnter(ry::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player"))
        return;
    ry::Log::Info("将箱子推落到水中");
    // Switching the collider off first keeps a second entry from replaying the clip, and happens
    // even when no animation is assigned.
    if (ry::BoxCollider* box = GetComponent<ry::BoxCollider>())
        box->SetEnabled(false);
    if (ry::Animation* box = bedna.Get())
        box->Play();
}

}  // namespace game
