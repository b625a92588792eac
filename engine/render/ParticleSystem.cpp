/*
 * Emits, moves and retires particles on the CPU, and evaluates their colour and size over life.
 * Play arms a start delay and an emission cycle; Simulate then drives everything: it ages and
 * moves the live particles, lets AdvanceEmission fire bursts and steady emission, and ends
 * playback once a finished cycle has no particles left. New particles from bursts, steady emission
 * and manual Emit calls all pass through EmitOne, which enforces the particle limit. Random draws
 * share one generator state.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace ry {
namespace {

constexpr float kGravity = 9.81f;
// Keeps the cycle length above zero; with a zero length a step would use up no time.
constexpr double kMinDuration = 0.01;
constexpr int kMaxCyclesPerStep = 1000;  // a tiny duration with a long frame must still end

uint64_t g_autoSeedCounter = 0;

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

void ParticleSystem::OnCreate() {
    Reserve();
}

void ParticleSystem::OnEnable() {
    if (Runtime::HasCurrent())
        Runtime::Current().GetSubsystem<Renderer>().Registry().AddParticleSystem(*this);
    if (playOnAwake) {
        // Play returns early while the system is playing, so it has to be stopped first to restart
        // from the delay.
        Stop(true);
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (Runtime::HasCurrent())
        if (Renderer* r = Runtime::Current().FindSubsystem<Renderer>())
            r->Registry().RemoveParticleSystem(*this);
}

void ParticleSystem::Reserve() {
    const int limit = std::clamp(maxParticles, 0, kMaxParticlesLimit);
    if (m_particles.capacity() < static_cast<size_t>(limit))
        m_particles.reserve(static_cast<size_t>(limit));
}

const Material& ParticleSystem::DrawMaterial() const {
    static const Material fallback("DefaultParticle", ShaderKind::Additive);
    return m_material ? *m_material : fallback;
}

// A system counts as playing until its last particle has died, so calling this on a finished burst
// that is still visible does nothing. Particles left from an earlier run are kept.
void ParticleSystem::Play() {
    if (m_playing)
        return;
    Reserve();
    m_playing = true;
    m_delayLeft = std::max(0.0, static_cast<double>(startDelay));
    m_cycleRunning = m_delayLeft <= 0.0;
    m_cycleTime = 0.0;
    m_cycleEmitted = 0.0;
}

// Without clear, the live particles stay and Simulate goes on moving them until they expire.
void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    m_cycleRunning = false;
    m_delayLeft = 0.0;
    if (clear)
        Clear();
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

bool ParticleSystem::IsEmitting() const {
    return m_playing && m_cycleRunning;
}

// Works whether or not the system is playing, and leaves the cycle's count of emitted particles
// alone.
void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    Reserve();
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    for (int i = 0; i < count; ++i)
        EmitOne(toWorld);
}

float ParticleSystem::Random01() {
    // Seeded on first use, so a seed set after the component was made still counts.
    if (m_random == 0) {
        const uint64_t seed =
            randomSeed != 0 ? randomSeed * 0x9E3779B97F4A7C15ull : ++g_autoSeedCounter * 0xD1B54A32D192ED03ull;
        // The state must not be zero: shifts and xors would keep it zero for good.
        m_random = seed != 0 ? seed : 0x2545F4914F6CDD1Dull;
    }
    // xorshift64*
    m_random ^= m_random >> 12;
    m_random ^= m_random << 25;
    m_random ^= m_random >> 27;
    const uint64_t r = m_random * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but stays below
    // 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1 << 24);
}

float ParticleSystem::RandomRange(const Vector2& range) {
    const float lo = std::min(range.x, range.y);
    const float hi = std::max(range.x, range.y);
    return lo + (hi - lo) * Random01();
}

// Draws points in the cube until one falls inside the ball, which keeps the density even. About
// half the tries succeed; after 32 misses the centre is returned, and callers then use +Z as the
// direction.
Vector3 ParticleSystem::RandomInsideUnitSphere() {
    for (int attempt = 0; attempt < 32; ++attempt) {
        const Vector3 p(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

// Drops the particle when the system is full or its lifetime is not positive. AdvanceEmission
// counts it as emitted all the same, so it is not made up for later.
void ParticleSystem::EmitOne(const Matrix4& emitterToWorld) {
    const int limit = std::clamp(maxParticles, 0, kMaxParticlesLimit);
    if (static_cast<int>(m_particles.size()) >= limit)
        return;
    Particle p;
    p.lifetime = RandomRange(startLifetime);
    if (p.lifetime <= 0.0f)
        return;
    p.startSize = RandomRange(startSize);
    p.startColor = startColor;

    Vector3 position(0.0f, 0.0f, 0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Point: {
            const Vector3 d = RandomInsideUnitSphere();
            direction = glm::length(d) > 1e-4f ? glm::normalize(d) : Vector3(0.0f, 0.0f, 1.0f);
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 d = RandomInsideUnitSphere();
            if (shape == ParticleShape::Hemisphere)
                d.z = std::fabs(d.z);
            position = d * shapeRadius;
            direction = glm::length(d) > 1e-4f ? glm::normalize(d) : Vector3(0.0f, 0.0f, 1.0f);
            break;
        }
        case ParticleShape::Cone: {
            const float angle = Random01() * 2.0f * Math::Pi;
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, and that inner disc holds a quarter of the area.
            const float radius = std::sqrt(Random01()) * shapeRadius;
            position = Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
            // Stops at 89 degrees because the tangent has no bound near 90. The direction reuses
            // the position's angle, so particles fan outwards instead of crossing the axis.
            const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Math::Deg2Rad);
            const float along = std::sqrt(Random01()) * spread;
            direction = glm::normalize(Vector3(std::cos(angle) * along, std::sin(angle) * along, 1.0f));
            break;
        }
    }
    const float speed = RandomRange(startSpeed);
    if (simulationSpace == ParticleSpace::World) {
        p.position = Vector3(emitterToWorld * Vector4(position, 1.0f));
        // Velocity takes only the rotation, so a scale in the emitter's matrix moves the start
        // point but does not change the speed.
        p.velocity = GetTransform().Rotation() * direction * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    m_particles.push_back(p);
}

void ParticleSystem::FireBursts(double from, double to) {
    for (const ParticleBurst& b : bursts) {
        if (b.time < from || b.time >= to)
            continue;
        int n = b.count;
        // With count 10 and maxCount 12 there are three outcomes: a draw of 0.5 gives 10 +
        // int(1.5) = 11. The min covers a product that rounds up to the full range.
        if (b.maxCount > b.count)
            n = b.count + std::min(static_cast<int>(Random01() * static_cast<float>(b.maxCount - b.count + 1)),
                                   b.maxCount - b.count);
        Emit(n);
    }
}

void ParticleSystem::AdvanceEmission(float dt, const Matrix4& emitterToWorld) {
    double t = dt;
    if (m_delayLeft > 0.0) {
        if (t < m_delayLeft) {
            m_delayLeft -= t;
            return;
        }
        // Time beyond the delay goes to the cycle: a 0.3 s step with 0.1 s of delay left emits for
        // 0.2 s.
        t -= m_delayLeft;
        m_delayLeft = 0.0;
        m_cycleRunning = true;
        m_cycleTime = 0.0;
        m_cycleEmitted = 0.0;
    }
    const double length = std::max(static_cast<double>(duration), kMinDuration);
    const double rate = std::max(0.0, static_cast<double>(emissionRate));
    // Each step covers the cycle times [from, to): a burst fires in the step whose span holds its
    // time, once per cycle.
    for (int cycles = 0; m_cycleRunning && t > 0.0 && cycles < kMaxCyclesPerStep; ++cycles) {
        const double stepEnd = std::min(m_cycleTime + t, length);
        FireBursts(m_cycleTime, stepEnd);
        // Emission by the cycle's clock, not by adding fractions, so 10 a second is 10 in a second.
        const double target = std::floor(rate * stepEnd + 1e-6);
        for (double n = m_cycleEmitted; n < target; n += 1.0)
            EmitOne(emitterToWorld);
        // Lowering the rate during a cycle can put the target below the count; keeping the larger
        // value avoids emitting those particles twice.
        m_cycleEmitted = std::max(m_cycleEmitted, target);
        t -= stepEnd - m_cycleTime;
        m_cycleTime = stepEnd;
        if (m_cycleTime >= length - 1e-9) {
            if (looping) {
                // Leftover time runs on into the next cycle: with a length of 1, a step of 0.3
                // from 0.9 covers 0.9 to 1 and then 0 to 0.2.
                m_cycleTime = 0.0;
                m_cycleEmitted = 0.0;
            } else {
                m_cycleRunning = false;
            }
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    Transform& t = GetTransform();
    const Vector3 worldGravity(0.0f, -kGravity * gravityModifier * dt, 0.0f);
    // Local particles store velocity in the emitter's axes, so gravity is turned into them to keep
    // pulling down in the world.
    const Vector3 gravity =
        simulationSpace == ParticleSpace::World ? worldGravity : t.InverseTransformDirection(worldGravity);
    // Clamped so that strong drag stops a particle instead of reversing it: drag 20 over 0.1 s
    // would give -1.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept; i stays
            // put because the moved particle still has to be stepped.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows movement, so new particles end the step at age 0 where they were born.
    if (m_playing)
        AdvanceEmission(dt, t.LocalToWorld());
    if (m_playing && !m_cycleRunning && m_delayLeft <= 0.0 && m_particles.empty())
        m_playing = false;
}

// Keys may be in any order, since one pass finds the nearest on each side of t. Outside the keys
// the end colour holds. Of two keys at the same time, the first ends the blend before it and the
// last starts the one after, which makes a hard step.
Color ParticleSystem::EvaluateColorKeys(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty())
        return Color::White();
    const ParticleColorKey* before = nullptr;
    const ParticleColorKey* after = nullptr;
    for (const ParticleColorKey& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time))
            before = &k;
        if (k.time >= t && (!after || k.time < after->time))
            after = &k;
    }
    if (!before)
        return after->color;
    if (!after || after->time <= before->time)
        return before->color;
    return LerpColor(before->color, after->color, (t - before->time) / (after->time - before->time));
}

// Same search as EvaluateColorKeys: keys (0, 1) and (1, 0) give 0.75 at t = 0.25. No keys give 1,
// which leaves the start size unchanged.
float ParticleSystem::EvaluateFloatKeys(const std::vector<ParticleFloatKey>& keys, float t) {
    if (keys.empty())
        return 1.0f;
    const ParticleFloatKey* before = nullptr;
    const ParticleFloatKey* after = nullptr;
    for (const ParticleFloatKey& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time))
            before = &k;
        if (k.time >= t && (!after || k.time < after->time))
            after = &k;
    }
    if (!before)
        return after->value;
    if (!after || after->time <= before->time)
        return before->value;
    return before->value + (after->value - before->value) * (t - before->time) / (after->time - before->time);
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    // Age 0.5 of a 2 second life gives t = 0.25; a lifetime that is not positive counts as the end
    // of life.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Multiply(p.startColor, EvaluateColorKeys(colorOverLifetime, t));
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.startSize * EvaluateFloatKeys(sizeOverLifetime, t);
}

}  // namespace ry
