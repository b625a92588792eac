/*
 * Follows an agent from its spawn point through Activate, which places it on the ground, resets
 * its state, plays a spawn sound and starts a fade-in. The fades swap the renderer between a
 * transparent and a diffuse material and move the alpha over several frames. The fixture builds an
 * enemy with its controller, audio source and child renderer, and the tests step the runtime to
 * watch the routines work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/agent/Agent.h"

using game::Agent;
using game::E_PropKey;

namespace {

// An enemy with a controller, an audio source and a figure renderer on a child, and a spawn point.
class AgentSpawnTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEnemy(); }

    // Also called once per case by the ground test. The members then point at the newest enemy and
    // spawn point, while the earlier ones stay in the runtime.
    void MakeEnemy() {
        ry::GameObject* object = rt.CreateGameObject("Enemy");
        source = object->AddComponent<ry::AudioSource>();
        // Added before the Agent, which measures the controller's centre when it is created and
        // puts that centre back when collisions are switched on.
        controller = object->AddComponent<ry::CharacterController>();
        controller->SetCenter(ry::Vector3(0.0f, 1.0f, 0.0f));
        ry::GameObject* model = rt.CreateGameObject("Model", &object->GetTransform());
        renderer = model->AddComponent<ry::SkinnedMeshRenderer>();
        renderer->SetMaterial(&diffuse);
        agent = object->AddComponent<Agent>();
        agent->TransparentMaterial = &transparent;
        agent->DiffuseMaterial = &diffuse;
        agent->SpawnSounds = {spawnClip.get()};

        spawn = &rt.CreateGameObject("SpawnPoint")->GetTransform();
        // Half a unit above a floor at height 0, so a successful ground probe visibly changes the
        // height.
        spawn->SetPosition(ry::Vector3(3.0f, 0.5f, 4.0f));
        spawn->SetEulerAngles(ry::Vector3(0.0f, 90.0f, 0.0f));
    }

    // A floor whose top is at height `top`, on physics layer `layer`.
    void Floor(float top, int layer) {
        ry::GameObject* floor = rt.CreateGameObject("Floor");
        floor->SetLayer(layer);
        // The box is one unit thick and placed by its centre: a top at 0 puts the centre at -0.5.
        // At 40 units wide it reaches under the spawn point at x 3, z 4.
        floor->GetTransform().SetPosition(ry::Vector3(0.0f, top - 0.5f, 0.0f));
        floor->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(40.0f, 1.0f, 40.0f));
    }

    float Alpha() const { return renderer->DrawMaterial().GetColorById(ry::Material::kColorId).a; }

    // The renderer and the agent hold plain pointers to these materials, so they are declared
    // above the runtime and destroyed after it.
    ry::Material transparent{"fade", ry::ShaderKind::Transparent};
    ry::Material diffuse{"skin"};
    std::unique_ptr<ry::AudioClip> spawnClip = [] {
        std::vector<int16_t> samples(800, 500);
        return ry::AudioClip::FromPcm("spawn", samples.data(), samples.size(), 1, 8000);
    }();
    ry::Runtime rt;
    Agent* agent = nullptr;
    ry::AudioSource* source = nullptr;
    ry::CharacterController* controller = nullptr;
    ry::SkinnedMeshRenderer* renderer = nullptr;
    ry::Transform* spawn = nullptr;
};

}  // namespace

TEST_F(AgentSpawnTest, ActivateStandsTheAgentOnTheGroundOfLayerTenBelowTheSpawnPoint) {
    // When the probe finds ground on layer 10, the agent drops from 0.5 to the floor's top. In the
    // other two cases it keeps the spawn point's height.
    const struct {
        const char* what;
        float floorTop;
        int layer;
        ry::Vector3 expected;
    } cases[] = {
        {"ground on layer 10", 0.0f, 10, ry::Vector3(3.0f, 0.0f, 4.0f)},
        {"ground on another layer", 0.0f, 0, ry::Vector3(3.0f, 0.5f, 4.0f)},
        {"ground further than the probe reaches", -4.0f, 10, ry::Vector3(3.0f, 0.5f, 4.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEnemy();
        Floor(c.floorTop, c.layer);
        agent->Activate(*spawn);
        const ry::Vector3 p = agent->Position();
        EXPECT_NEAR(c.expected.x, p.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, p.y, 1e-3f);
        EXPECT_NEAR(c.expected.z, p.z, 1e-3f);
        EXPECT_NEAR(0.0f, ry::Math::Angle(spawn->Rotation(), agent->GetTransform().Rotation()), 1e-3f);
        for (ry::GameObject* o : rt.Objects()) {
            if (o->Name() == "Floor")
                rt.Destroy(o);
        }
        // Lets the destroyed floor go before the next case. If the layer 10 floor stayed, the case
        // with another layer would still find ground at 0.
        rt.StepFrames(1);
    }
}

TEST_F(AgentSpawnTest, ActivateStartsAFreshCharacter) {
    // Leaves the agent dead, with stale facts and without collisions, so that each check below
    // depends on Activate undoing something.
    agent->BlackBoard.Health = 0.0f;
    agent->WorldState.SetWSProperty(E_PropKey::E_LOOKING_AT_TARGET, true);
    agent->WorldState.SetWSProperty(E_PropKey::BossIsNear, true);
    agent->DisableCollisions();
    agent->Activate(*spawn);

    EXPECT_TRUE(agent->IsAlive());
    EXPECT_TRUE(controller->GetDetectCollisions());
    EXPECT_EQ(ry::Vector3(0.0f, 1.0f, 0.0f), controller->Center());
    const game::WorldState& ws = agent->WorldState;
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::E_LOOKING_AT_TARGET));
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::E_USE_WORLD_OBJECT));
    EXPECT_FALSE(ws.IsWSPropertySet(E_PropKey::BossIsNear));
    EXPECT_TRUE(ws.GetWSProperty(E_PropKey::E_IDLING)->GetBool());
    EXPECT_TRUE(ws.GetWSProperty(E_PropKey::E_AT_TARGET_POS)->GetBool());
    EXPECT_FALSE(ws.GetWSProperty(E_PropKey::E_TELEPORT)->GetBool());
    // Creation sets 19 facts. Activation leaves E_LOOKING_AT_TARGET and E_USE_WORLD_OBJECT unset
    // instead of false, which makes 17; BossIsNear was not among the 19.
    EXPECT_EQ(17u, ws.GetPropBitSet().count());
    EXPECT_EQ(1, source->OneShotsPlaying()) << "the spawn sound";
}

TEST_F(AgentSpawnTest, TheSpawnFadeTakesAQuarterSecondAndEndsOnTheNormalMaterial) {
    agent->Activate(*spawn);
    EXPECT_EQ(&transparent, renderer->SharedMaterial()) << "Reset puts the transparent material on at once";
    EXPECT_EQ(0.0f, Alpha());

    std::vector<float> alphas;
    int framesToDiffuse = 0;
    // The limit of 30 frames turns a fade that never ends into a failed check instead of an
    // endless loop.
    for (int frame = 1; frame <= 30 && renderer->SharedMaterial() != &diffuse; ++frame) {
        rt.Step(1.0f / 60.0f);
        alphas.push_back(Alpha());
        framesToDiffuse = frame;
    }
    EXPECT_EQ(&diffuse, renderer->SharedMaterial());
    // At 60 frames per second 0.25 s is 15 frames, and the waiting frame makes 16.
    EXPECT_NEAR(16, framesToDiffuse, 1) << "0.25 s of fade after one frame of waiting";
    // The last sample is left out because it was read after the switch to the diffuse material.
    // With 16 samples, k runs from 1 to 14.
    for (size_t k = 1; k + 1 < alphas.size(); ++k)
        EXPECT_GE(alphas[k], alphas[k - 1]);
    EXPECT_GT(alphas[alphas.size() / 2], 0.2f);
    EXPECT_LT(alphas[alphas.size() / 2], 0.8f);
}

TEST_F(AgentSpawnTest, FadeoutWaitsThenFadesToNothing) {
    // The agent finds its renderer on its first frame, and the fade needs that renderer.
    rt.StepFrames(1);
    agent->Fadeout(0.5f);
    rt.StepFrames(25);  // 0.42 s: still waiting
    EXPECT_EQ(&diffuse, renderer->SharedMaterial());
    rt.StepFrames(8);  // past 0.5 s: fading
    EXPECT_EQ(&transparent, renderer->SharedMaterial());
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    // Makes 53 frames since the call, about 0.88 s, which is past the wait and the fade. The
    // transparent material stays on at alpha 0, so the agent remains unseen.
    rt.StepFrames(20);
    EXPECT_EQ(0.0f, Alpha());
    EXPECT_EQ(&transparent, renderer->SharedMaterial());
    EXPECT_EQ(0, agent->RunningRoutineCount());
}

TEST_F(AgentSpawnTest, WithoutATransparentMaterialTheFadesDoNothing) {
    agent->TransparentMaterial = nullptr;
    agent->FadeIn();
    agent->Fadeout(0.0f);
    agent->Reset();
    // Checked before any frame runs, so it shows that the three calls started no routine, not that
    // a routine ended early.
    EXPECT_EQ(0, agent->RunningRoutineCount());
    rt.StepFrames(30);
    EXPECT_EQ(&diffuse, renderer->SharedMaterial());
    EXPECT_EQ(1.0f, Alpha());
}

TEST_F(AgentSpawnTest, TheRendererIsFoundAmongTheChildrenOnTheFirstFrame) {
    EXPECT_TRUE(agent->Renderer.IsEmpty());
    rt.StepFrames(1);
    EXPECT_EQ(renderer, agent->Renderer.Get());
    EXPECT_TRUE(agent->IsVisible());
    renderer->SetEnabled(false);
    EXPECT_FALSE(agent->IsVisible());
}
