#include "game/level/SpawnZone.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/agent/Agent.h"
#include "game/level/SpawnPointEnemy.h"

namespace game {

SpawnZone::SpawnZone() = default;

SpawnZone::~SpawnZone() = default;

void SpawnZone::OnCreate() {
    m_SceneObject = &GetGameObject();
    RootEnemy = ry::Ref<ry::GameObject>(ry::Runtime::Current().FindObject("Enemy"));
}

Agent* SpawnZone::GetEnemy(int index) const {
    if (index < 0 || index >= GetEnemyCount()) {
        ry::Log::Error(GetGameObject().Name() + ": SpawnZone.GetEnemy(" + std::to_string(index) + ") out of range (" +
                       std::to_string(GetEnemyCount()) + " alive)");
        return nullptr;
    }
    return EnemiesAlive[static_cast<size_t>(index)].Get();
}

void SpawnZone::OnPhysicsStep() {
    for (size_t i = EnemiesAlive.size(); i-- > 0;) {
        const Agent* enemy = EnemiesAlive[i].Get();
        if (!enemy || !enemy->IsAlive())
            EnemiesAlive.erase(EnemiesAlive.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace game
