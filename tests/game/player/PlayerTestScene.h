// Test helpers of the hero: a runtime with ground, a hero built from parts (or from its prefab),
// enemies in a spawn zone, and button presses through the touch-input layer's injection.
//
// The bare hero has no animation component: orders go to its blackboard and the test plays the
// part of the animation machine by freeing the order slot (E_ORDER = E_STOPMOVE) when it decides
// a strike is over. That keeps these tests about the hero's own rules.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrder.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSetPlayer.h"
#include "game/level/SpawnZone.h"
#include "game/player/Player.h"

namespace player_test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline constexpr const char* kUpgradeKeys[] = {"RyvaneHeathLevel", "RyvaneDamageLevel", "RyvaneCriticalLevel",
                                               "CheckUpgradeSkill"};

class HeroScene {
public:
    HeroScene() {
        for (const char* key : kUpgradeKeys)
            ry::Prefs::DeleteKey(key);
        ry::GameObject* ground = rt.CreateGameObject("Ground");
        ground->SetLayer(10);
        ground->GetTransform().SetPosition(ry::Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(200.0f, 1.0f, 200.0f));
        ry::Input::System().ClearVirtual();
    }
    ~HeroScene() {
        for (const char* key : kUpgradeKeys)
            ry::Prefs::DeleteKey(key);
    }

    // The hero's figure with a controller, its set, its agent (level tables given) and Player,
    // but no animation component.
    game::Player* MakeBareHero() {
        ry::GameObject* hero = ry::Instantiate(ry::Resources::Load("Prefabs/Figures/Hero"));
        hero->SetName("Hero");
        hero->SetTag("Player");
        auto* controller = hero->AddComponent<ry::CharacterController>();
        controller->SetCenter(ry::Vector3(0.0f, 0.9f, 0.0f));
        controller->SetRadius(0.35f);
        controller->SetHeight(1.8f);
        hero->AddComponent<game::AnimSetPlayer>();
        agent = hero->AddComponent<game::Agent>();
        agent->BlackBoard.HealthLevelValue = {100, 120, 140};
        agent->BlackBoard.DamageLevelValue = {30, 35, 40};
        agent->BlackBoard.CriticalLevelValue = {2.0f, 2.5f, 3.0f};
        {
            ry::LogCapture quiet;  // "Player needs an AnimComponent": this hero has none on purpose
            player = hero->AddComponent<game::Player>();
        }
        return player;
    }

    // Enemies standing in a spawn zone that the hero fights in.
    game::SpawnZone* MakeZone() {
        zone = rt.CreateGameObject("Zone")->AddComponent<game::SpawnZone>();
        if (player)
            player->currentSpawnZone = ry::Ref<game::SpawnZone>(zone);
        return zone;
    }
    game::Agent* AddEnemy(const std::string& name, const ry::Vector3& position) {
        ry::GameObject* object = rt.CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        game::Agent* enemy = object->AddComponent<game::Agent>();
        if (zone)
            zone->EnemiesAlive.push_back(ry::Ref<game::Agent>(enemy));
        return enemy;
    }

    // ---- input ----
    void Hold(int key) { ry::Input::System().SetVirtualKey(key, true); }
    void Release(int key) { ry::Input::System().SetVirtualKey(key, false); }
    void Frame(float dt = kFrame) { rt.Step(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A key held for one frame and let go in the next.
    void Tap(int key) {
        Hold(key);
        Frame();
        Release(key);
        Frame();
    }

    // ---- the order slot, as the animation machine handles it ----
    game::AgentOrder::E_OrderType Order() const {
        const game::WorldStateProp* prop = agent->WorldState.GetWSProperty(game::E_PropKey::E_ORDER);
        return prop ? prop->GetOrder() : game::AgentOrder::E_OrderType::E_NONE;
    }
    void FreeSlot() {
        agent->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, game::AgentOrder::E_OrderType::E_STOPMOVE);
    }

    // The move of the last attack order the blackboard took in.
    const game::AnimAttackData* LastMove() const { return agent->BlackBoard.DesiredAttackPhase.Get(); }

    ry::Runtime rt;
    game::Player* player = nullptr;
    game::Agent* agent = nullptr;
    game::SpawnZone* zone = nullptr;
};

}  // namespace player_test
