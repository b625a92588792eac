/*
 * Advances the registered players once per frame and keeps their list free of gaps between steps.
 * Each player stores its own slot in m_systemIndex, so removal needs no search; -1 means
 * unregistered.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

namespace ry {

void AnimationSystem::OnAnimate() {
    const float deltaTime = Time::DeltaTime();
    // Players created by event calls during the step join the next one.
    const size_t count = m_players.size();
    m_iterating = true;
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index because a Register during Advance may reallocate the vector.
        Animation* player = m_players[i];
        if (player && player->IsActiveAndEnabled())
            player->Advance(deltaTime);
    }
    m_iterating = false;
    if (!m_hasHoles)
        return;
    // Closes gaps in order: [A, null, C] becomes [A, C] and C's index drops from 2 to 1.
    size_t kept = 0;
    for (Animation* player : m_players) {
        if (!player)
            continue;
        player->m_systemIndex = static_cast<int>(kept);
        m_players[kept++] = player;
    }
    m_players.resize(kept);
    m_hasHoles = false;
}

void AnimationSystem::Register(Animation& player) {
    if (player.m_systemIndex >= 0)
        return;
    player.m_systemIndex = static_cast<int>(m_players.size());
    m_players.push_back(&player);
}

void AnimationSystem::Unregister(Animation& player) {
    const int index = player.m_systemIndex;
    if (index < 0 || static_cast<size_t>(index) >= m_players.size() || m_players[static_cast<size_t>(index)] != &player)
        return;
    // Moving players mid-loop could make one miss its step.
    if (m_iterating) {
        m_players[static_cast<size_t>(index)] = nullptr;
        m_hasHoles = true;
    } else {
        Animation* last = m_players.back();
        m_players[static_cast<size_t>(index)] = last;
        last->m_systemIndex = index;
        m_players.pop_back();
    }
    // Must come last: when the player is itself the last entry, the swap above rewrites its index.
    player.m_systemIndex = -1;
}

int AnimationSystem::PlayerCount() const {
    int n = 0;
    for (const Animation* player : m_players)
        n += player ? 1 : 0;
    return n;
}

}  // namespace ry
