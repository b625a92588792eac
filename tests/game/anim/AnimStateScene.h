// Test scene of the animation states: flat ground on the ground layer, characters built from their
// figure prefabs with the real components (controller, audio source, agent, animation set,
// animation component with its machine), a hero whose Player component is switched off (it only
// holds the hero's zone and hit counter, so no input interferes), and helpers to hand actions over,
// run frames at 1/60 s and count the sounds the agents played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimState.h"
#include "game/level/SpawnZone.h"
#include "game/player/Player.h"

namespace anim_state_test {

inline constexpr float kFrame = 1.0f / 60.0f;

enum class Kind { Hero, Swordsman, Peasant, Archer, TwoSword };

struct KindInfo {
    const char* figure;
    const char* set;
    const char* fsm;
};

inline KindInfo InfoOf(Kind kind) {
    switch (kind) {
        case Kind::Hero:
            return {"Prefabs/Figures/Hero", "AnimSetPlayer", "Player"};
        case Kind::Swordsman:
            return {"Prefabs/Figures/Swordsman", "AnimSetEnemySwordsMan", "Swordsman"};
        case Kind::Peasant:
            return {"Prefabs/Figures/Peasant", "AnimSetEnemyPeasant", "Peasant"};
        case Kind::Archer:
            return {"Prefabs/Figures/Archer", "AnimSetEnemyArcher", "Archer"};
        case Kind::TwoSword:
            return {"Prefabs/Figures/DoubleSwordsman", "AnimSetEnemyDoubleSwordsman", "DoubleSwordsman"};
    }
    return {};
}

// Yaw in degrees: 0 faces +Z, 90 faces +X.
inline ry::Quaternion Yaw(float degrees) {
    return ry::Math::Euler(0.0f, degrees, 0.0f);
}
inline float YawOf(const game::Agent& agent) {
    return ry::Math::Yaw(agent.Forward());
}

class StateScene {
public:
    StateScene() {
        ry::Random::Seed(7);
        ry::GameObject* ground = rt.CreateGameObject("Ground");
        ground->SetLayer(10);
        ground->GetTransform().SetPosition(ry::Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(200.0f, 1.0f, 200.0f));
        m_InUseAtStart = game::ActionFactory::InUseCount();
    }

    // A character of `kind` standing at `position` facing `yaw`, after its first frame (the
    // machine is initialised and idle). The hero has IsPlayer set and a switched-off Player.
    game::Agent* Make(Kind kind, const std::string& name, const ry::Vector3& position, float yaw = 0.0f,
                      const std::string& agentFields = "") {
        KindInfo info = InfoOf(kind);
        if (!figureOverride.empty())
            info.figure = figureOverride.c_str();
        const bool hero = kind == Kind::Hero;
        std::string fields = R"("AttackMissSounds": ["sound:miss"], "AttackHitSounds": ["sound:hit"],
            "AttackBlockSounds": ["sound:block_hit"], "KnockDownSounds": ["sound:knockdown"],
            "RollSounds": ["sound:roll"])";
        if (!agentFields.empty())
            fields += ", " + agentFields;
        const std::string text = std::string(R"({"prefab": ")") + info.figure + R"(", "name": ")" + name +
                                 R"(", "components": [
                {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
                {"type": "AudioSource"},
                {"type": ")" + info.set +
                                 R"("},
                {"type": "Agent", )" +
                                 fields + R"(},
                {"type": "AnimComponent", "TypeOfFSM": ")" +
                                 info.fsm + R"("}]})";
        std::vector<ry::ContentError> errors;
        ry::GameObject* object = ry::ContentLoader::InstantiateText(text, name + ".json", errors);
        for (const ry::ContentError& e : errors)
            ADD_FAILURE() << e.Text();
        if (!object)
            return nullptr;
        object->GetTransform().SetPositionAndRotation(position, Yaw(yaw));
        game::Agent* agent = object->GetComponent<game::Agent>();
        agent->BlackBoard.IsPlayer = hero;
        if (hero) {
            heroAgent = agent;
            player = object->AddComponent<game::Player>();
            player->SetEnabled(false);
            if (zone)
                player->currentSpawnZone = ry::Ref<game::SpawnZone>(zone);
        }
        rt.Step(makeFrame);
        return agent;
    }

    // The zone the hero fights in; enemies made with AddToZone join its alive list in order.
    game::SpawnZone* MakeZone() {
        zone = rt.CreateGameObject("Zone")->AddComponent<game::SpawnZone>();
        if (player)
            player->currentSpawnZone = ry::Ref<game::SpawnZone>(zone);
        return zone;
    }
    void AddToZone(game::Agent* enemy) { zone->EnemiesAlive.push_back(ry::Ref<game::Agent>(enemy)); }

    static game::AnimComponent& Anim(game::Agent& agent) { return *agent.GetComponent<game::AnimComponent>(); }
    static game::AnimFSM& FSM(game::Agent& agent) { return *Anim(agent).FSM; }
    // The machine's state at `index`, as its class.
    template <class S>
    static S& State(game::Agent& agent, int index) {
        S* state = dynamic_cast<S*>(FSM(agent).GetState(index));
        EXPECT_NE(state, nullptr) << "state " << index;
        return *state;
    }
    static int Current(game::Agent& agent) { return FSM(agent).CurrentStateIndex(); }

    static void Give(game::Agent& agent, const game::ActionRef& action) { Anim(agent).HandleAction(action); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step(kFrame);
    }
    // Runs frames until the level time reaches `levelTime` (at most `limit` frames).
    void RunUntil(float levelTime, int limit = 100000) {
        for (int i = 0; i < limit && ry::Time::TimeSinceLevelLoad() < levelTime; ++i)
            rt.Step(kFrame);
    }
    static float Now() { return ry::Time::TimeSinceLevelLoad(); }

    // Sounds of `clipName` that the agent's source plays now (one-shots and its own clip).
    static int Sounding(const game::Agent& agent, const std::string& clipName) {
        ry::AudioSystem* audio = ry::AudioSystem::Active();
        if (!audio)
            return 0;
        std::vector<ry::AudioSystem::VoiceInfo> voices(ry::AudioSystem::kVoiceCount);
        const int n = audio->Voices(voices.data(), static_cast<int>(voices.size()));
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (voices[static_cast<size_t>(i)].source == agent.Audio.Get() && voices[static_cast<size_t>(i)].clip &&
                voices[static_cast<size_t>(i)].clip->Name() == clipName)
                ++count;
        return count;
    }

    // Live actions now, relative to when the scene was made.
    int ActionsInUse() const { return game::ActionFactory::InUseCount() - m_InUseAtStart; }

    ry::Runtime rt;
    float makeFrame = kFrame;    // the frame Make runs (a power of two keeps level times exact)
    std::string figureOverride;  // another figure prefab for the next characters (its own clips)
    game::Agent* heroAgent = nullptr;
    game::Player* player = nullptr;
    game::SpawnZone* zone = nullptr;

private:
    int m_InUseAtStart = 0;
};

// An attack move with chosen timings (seconds after the strike starts), on the hero's "attackX"
// clip unless another is named.
inline std::unique_ptr<game::AnimAttackData> Move(float hitTime, float attackEndTime, float moveDistance = 0.0f,
                                                  float moveStart = 0.0f, float moveEnd = 0.0f,
                                                  const char* clip = "attackX") {
    auto data = std::make_unique<game::AnimAttackData>(clip, nullptr, moveDistance, hitTime, moveStart, moveEnd,
                                                       attackEndTime, 10.0f, 0.0f, 0.0f, game::E_CriticalHitType::None,
                                                       0.0f, false, false, false, false);
    data->LastAttackInCombo = false;
    return data;
}

}  // namespace anim_state_test
