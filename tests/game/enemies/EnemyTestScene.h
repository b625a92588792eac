// Test scene of the enemy brains: the animation-state scene (flat ground, a hero whose Player is
// switched off so that it stands where the test puts it) with enemies made from their real
// templates, optionally with brain fields changed, and an arrow manager when asked for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/EnemyBrain.h"
#include "tests/game/anim/AnimStateScene.h"

namespace enemy_test {

using anim_state_test::kFrame;
using anim_state_test::Kind;
using anim_state_test::StateScene;
using anim_state_test::Yaw;

class EnemyScene : public StateScene {
public:
    // The hero standing at `position`, facing `yaw`.
    game::Agent* MakeHero(const ry::Vector3& position, float yaw = 180.0f) {
        game::Agent* hero = Make(Kind::Hero, "Hero", position, yaw);
        if (hero)
            hero->GetGameObject().SetTag("Player");  // arrows and hazards know the hero by it
        return hero;
    }

    // An enemy from the template at "Prefabs/Enemy/<templ>" standing at `position` facing `yaw`,
    // with `brainFields` (JSON members) written over its brain's, after its first frame.
    game::Agent* MakeEnemy(const std::string& templ, const std::string& brainType, const ry::Vector3& position,
                           float yaw = 0.0f, const std::string& brainFields = "") {
        std::string text = R"({"prefab": "Prefabs/Enemy/)" + templ + R"(", "name": ")" + templ + R"(")";
        if (!brainFields.empty())
            text += R"(, "components": [{"type": ")" + brainType + R"(", )" + brainFields + "}]";
        text += "}";
        std::vector<ry::ContentError> errors;
        ry::GameObject* object = ry::ContentLoader::InstantiateText(text, templ + ".json", errors);
        for (const ry::ContentError& e : errors)
            ADD_FAILURE() << e.Text();
        if (!object)
            return nullptr;
        object->GetTransform().SetPositionAndRotation(position, Yaw(yaw));
        rt.Step(kFrame);
        return object->GetComponent<game::Agent>();
    }

    game::ArrowManager* MakeArrowManager() {
        return rt.CreateGameObject("ArrowManager")->AddComponent<game::ArrowManager>();
    }

    static game::EnemyBrain& Brain(game::Agent& enemy) { return *enemy.GetComponent<game::EnemyBrain>(); }
    static game::E_CurrentStatus Status(const game::Agent& enemy) { return enemy.Status(); }
};

}  // namespace enemy_test
