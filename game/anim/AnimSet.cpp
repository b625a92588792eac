/*
 * Links an animation set to its agent and gives the subclasses two helpers for configuring clips
 * on the object's animation player.
 */
#include "game/anim/AnimSet.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/agent/Agent.h"

namespace game {

void AnimSet::AttachTo(Agent& agent) {
    agent.AnimSet = ry::Ref<AnimSet>(this);
}

ry::Animation* AnimSet::FindAnimationPlayer() const {
    ry::Animation* player = GetComponent<ry::Animation>();
    if (!player) {
        ry::Log::Error(GetGameObject().Name() + ": " + TypeName() + " finds no Animation on its object");
    }
    // Null is still returned after the error is logged, so the caller must test the result before
    // passing it to SetupClip as a reference.
    return player;
}

void AnimSet::SetupClip(ry::Animation& player, std::string_view clip, int layer, float speed) {
    ry::AnimationState* state = player.GetState(clip);  // a missing clip is logged by the player
    if (!state)
        return;
    state->SetLayer(layer);
    state->SetSpeed(speed);
}

}  // namespace game
