// ParticleSystem: an emitter of short-lived particles drawn as camera-facing quads (blood, sparks,
// spawn and vanish effects, dust). It is simulated every frame by the renderer's service, with or
// without a window, so that effect pools can tell from IsAlive / IsPlaying when a copy is done.
//
// A system plays for `duration` seconds (then starts a new cycle when it loops), emitting
// `emissionRate` particles a second and its bursts at their times; each particle gets a lifetime,
// speed, size and colour from the start ranges, then its colour and size follow the over-lifetime
// keys. With playOnAwake it starts whenever its object is switched on. Random values come from the
// system's own generator (seeded by `randomSeed`, or automatically), never from the game's.
//
// Ranges are [min, max] pairs: "startLifetime": [0.4, 0.8].
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleColorKey.h"
#include "engine/render/ParticleFloatKey.h"
#include "engine/render/ParticleShape.h"
#include "engine/render/ParticleSpace.h"

namespace ry {

class ParticleSystem : public Component {
public:
    static constexpr int kMaxParticlesLimit = 100000;

    // Designer fields.
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;            // seconds after Play before the first cycle starts
    Vector2 startLifetime{5.0f, 5.0f};  // seconds
    Vector2 startSpeed{5.0f, 5.0f};     // units per second
    Vector2 startSize{1.0f, 1.0f};      // units
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards, in world space
    float drag = 0.0f;             // speed lost per second, as a fraction
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    float emissionRate = 10.0f;  // particles per second while a cycle runs
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;                         // degrees (cone)
    std::vector<ParticleColorKey> colorOverLifetime;  // multiplies the start colour; none: constant
    std::vector<ParticleFloatKey> sizeOverLifetime;   // multiplies the start size; none: constant
    unsigned randomSeed = 0;                          // 0: a seed of its own

    template <class F>
    void Fields(F& f) {
        f("duration", duration);
        f("looping", looping);
        f("playOnAwake", playOnAwake);
        f("startDelay", startDelay);
        f("startLifetime", startLifetime);
        f("startSpeed", startSpeed);
        f("startSize", startSize);
        f("startColor", startColor);
        f("gravityModifier", gravityModifier);
        f("drag", drag);
        f("simulationSpace", simulationSpace);
        f("maxParticles", maxParticles);
        f("emissionRate", emissionRate);
        f("bursts", bursts);
        f("shape", shape);
        f("shapeRadius", shapeRadius);
        f("shapeAngle", shapeAngle);
        f("colorOverLifetime", colorOverLifetime);
        f("sizeOverLifetime", sizeOverLifetime);
        f("randomSeed", randomSeed);
        f("material", m_material);
        bool enabled = IsEnabled();
        f("enabled", enabled);
        SetEnabled(enabled);
    }

    // Starts a new run (nothing when it is already playing).
    void Play();
    // Stops emitting; live particles finish their lives. With clear, they vanish at once.
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, playing or not (up to maxParticles live).
    void Emit(int count);

    // Playing from Play until Stop, or until a run that does not loop has ended and its last
    // particle has died.
    bool IsPlaying() const { return m_playing; }
    // Inside a cycle and producing particles (not during the start delay).
    bool IsEmitting() const;
    // Has live particles or will produce more.
    bool IsAlive() const { return IsEmitting() || m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    float Time() const { return static_cast<float>(m_cycleTime); }  // seconds into the current cycle
    const std::vector<Particle>& Particles() const { return m_particles; }

    const Material* SharedMaterial() const { return m_material; }
    void SetMaterial(const Material* material) { m_material = material; }
    const Material& DrawMaterial() const;

    // Colour and size of a particle at this point of its life (start values x over-lifetime keys).
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;
    static Color EvaluateColorKeys(const std::vector<ParticleColorKey>& keys, float t);
    static float EvaluateFloatKeys(const std::vector<ParticleFloatKey>& keys, float t);

    // Advances the system by dt seconds (the renderer's service calls it once a frame).
    void Simulate(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "ParticleSystem"; }

private:
    friend class RenderRegistry;
    void Reserve();
    void EmitOne(const Matrix4& emitterToWorld);
    void FireBursts(double from, double to);
    void AdvanceEmission(float dt, const Matrix4& emitterToWorld);
    float RandomRange(const Vector2& range);
    float Random01();
    Vector3 RandomInsideUnitSphere();

    const Material* m_material = nullptr;
    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_cycleRunning = false;  // the start delay is over and the run has not ended
    double m_delayLeft = 0.0;
    double m_cycleTime = 0.0;     // seconds into the current cycle
    double m_cycleEmitted = 0.0;  // particles the rate has produced in this cycle
    uint64_t m_random = 0;
    int m_registryIndex = -1;
};

}  // namespace ry
