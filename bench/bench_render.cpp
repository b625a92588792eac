// Renderer frame building: the CPU cost of turning a level of ~300 boxes and thirty 15-part
// characters (plus a few particle effects) into the frame's draw batches, and the draw calls that
// frame needs. The characters animate (their bones move every frame) so the world matrices are
// recomputed as in play. No GPU is involved: this is the part of a frame the renderer spends before
// it talks to OpenGL.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

constexpr int kLevelBoxes = 300;
constexpr int kCharacters = 30;
constexpr int kPartsPerCharacter = 15;

struct Level {
    ry::Runtime rt;
    std::vector<ry::Material> levelMaterials;
    std::vector<ry::Material> bodyMaterials;
    ry::Material fade{"Fade", ry::ShaderKind::Transparent};
    ry::Material blood{"Blood", ry::ShaderKind::Transparent};
    std::vector<ry::Transform*> bones;
    int fading = 0;

    explicit Level(int fadingCharacters) : fading(fadingCharacters) {
        for (const char* name : {"Ground", "Wall", "Crate", "Barrier", "Stone", "Wood"})
            levelMaterials.emplace_back(name, ry::ShaderKind::Lit);
        for (const char* name : {"Hero", "Swordsman", "Peasant", "TwoSwords", "Bowman"})
            bodyMaterials.emplace_back(name, ry::ShaderKind::Lit);

        ry::GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.0f, 9.0f, -14.0f});
        cam->GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        cam->AddComponent<ry::Camera>();
        rt.CreateGameObject("Sun")->AddComponent<ry::Light>()->GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});

        // The level: a grid of boxes in front of the camera.
        for (int i = 0; i < kLevelBoxes; ++i) {
            ry::GameObject* o = rt.CreateGameObject("box");
            o->GetTransform().SetPosition(
                {static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
            ry::MeshRenderer* r = o->AddComponent<ry::MeshRenderer>();
            r->size = {1.8f, 1.0f + static_cast<float>(i % 3), 1.8f};
            r->SetMaterial(&levelMaterials[static_cast<size_t>(i) % levelMaterials.size()]);
        }
        // The characters: a model root with its figure renderer and a chain-and-branch rig of box parts.
        for (int c = 0; c < kCharacters; ++c) {
            ry::GameObject* root = rt.CreateGameObject("character" + std::to_string(c));
            root->GetTransform().SetPosition(
                {static_cast<float>(c % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(c / 10) * 4.0f + 2.0f});
            ry::SkinnedMeshRenderer* skin = root->AddComponent<ry::SkinnedMeshRenderer>();
            skin->SetMaterial(&bodyMaterials[static_cast<size_t>(c) % bodyMaterials.size()]);
            if (c < fading) {
                skin->SetMaterial(&fade);
                skin->GetMaterial()->SetColor("_Color", ry::Color(1.0f, 1.0f, 1.0f, 0.5f));
            }
            ry::Transform* hips = &root->GetTransform();
            for (int p = 0; p < kPartsPerCharacter; ++p) {
                ry::Transform* parent = p < 5 ? hips : bones[bones.size() - 1];
                ry::GameObject* bone = rt.CreateGameObject("bone", parent);
                bone->GetTransform().SetLocalPosition({0.1f * static_cast<float>(p % 3), 0.3f, 0.0f});
                ry::MeshRenderer* part = bone->AddComponent<ry::MeshRenderer>();
                part->figurePart = true;
                part->size = {0.3f, 0.4f, 0.2f};
                part->offset = {0.0f, 0.2f, 0.0f};
                part->color = ry::Color(0.5f + 0.03f * static_cast<float>(p), 0.6f, 0.7f, 1.0f);
                bones.push_back(&bone->GetTransform());
            }
        }
        // A few effects playing.
        for (int e = 0; e < 3; ++e) {
            ry::ParticleSystem* ps = rt.CreateGameObject("blood")->AddComponent<ry::ParticleSystem>();
            ps->SetMaterial(&blood);
            ps->emissionRate = 40.0f;
            ps->startLifetime = {0.5f, 0.5f};
            ps->GetTransform().SetPosition({static_cast<float>(e) * 4.0f - 4.0f, 1.0f, 6.0f});
        }
        rt.StepFrames(30);
    }

    void Animate(int frame) {
        const float t = static_cast<float>(frame) * 0.05f;
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalEulerAngles({std::sin(t + static_cast<float>(i)) * 20.0f, 0.0f, 0.0f});
    }
};

void BuildFrame(benchmark::State& state) {
    ry::Log::SetConsole(false);
    Level level(static_cast<int>(state.range(0)));
    ry::Renderer& renderer = ry::Renderer::Current();
    renderer.BuildFrame(16.0f / 9.0f);
    int frame = 0;
    for (auto _ : state) {
        level.Animate(++frame);
        const ry::RenderFrame& f = renderer.BuildFrame(16.0f / 9.0f);
        benchmark::DoNotOptimize(f.instances.data());
    }
    const ry::RenderFrame& f = renderer.Frame();
    state.counters["draw_calls"] = static_cast<double>(f.DrawCalls());
    state.counters["instances"] = static_cast<double>(f.instances.size());
    state.counters["culled"] = static_cast<double>(f.renderersCulled);
}

// Animating the bones alone, to tell the renderer's share from the cost of moving the rigs.
void AnimateOnly(benchmark::State& state) {
    ry::Log::SetConsole(false);
    Level level(0);
    int frame = 0;
    for (auto _ : state) {
        level.Animate(++frame);
        for (ry::Transform* b : level.bones)
            benchmark::DoNotOptimize(b->LocalToWorld());
    }
}

void BM_RenderBuildFrame(benchmark::State& state) {
    BuildFrame(state);
}
void BM_RenderAnimateRigsOnly(benchmark::State& state) {
    AnimateOnly(state);
}

}  // namespace

// Argument: characters fading (drawn in the transparent pass with materials of their own).
BENCHMARK(BM_RenderBuildFrame)->Arg(0)->Arg(5);
BENCHMARK(BM_RenderAnimateRigsOnly);
BENCHMARK_MAIN();
