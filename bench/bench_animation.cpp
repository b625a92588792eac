// Animation step cost: 50 characters, each a jointed rig of 17 bones with three clips (idle and
// run loops, a once-only attack with an event), sampled every frame.
//   BM_AnimateCharactersCrossFading  the game's pattern: each character cross-fades to its next
//                                    clip every 20 frames (restarting a playing one through a
//                                    queued copy), so two or three clips are mixed most frames
//   BM_AnimateCharactersSteadyBlend  two clips mixed at fixed weights, no calls into the player
//   BM_AnimateCharactersOneClip      one looping clip at full weight (a character standing or
//                                    running with nothing else mixed in, the most common case)
//   BM_AnimateCharactersCoveredLayer an attack at full weight on a higher layer over a run: the
//                                    run's channels are hidden and need not be sampled
// The "allocs_per_frame" counter counts heap allocations inside the timed frames (0 expected).
//
// Baseline: the last three interleave every animated frame with one frame of a bare loop over the
// same characters that does nothing but sample the keys the pose needs (a binary search for the
// key and a spherical interpolation per rotation, a weighted sum per bone, no transforms written),
// and report "x_baseline", the animation step's time over the bare loop's in the same run, and
// "ns_per_channel", the step's time per channel sampled (one key list of one bone of one clip).
// Their times are the thread's processor time (a frame that waits for a core costs nothing more).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/AllocationCounter.h"

namespace {
// Steady moves and poses allocate nothing: the benchmarks count this thread's heap allocations
// (the counter starts before main, on the thread the benchmarks run on).
[[maybe_unused]] const bool g_counting = (ry::test::AllocationCounter::Start(), true);

long long Allocations() {
    return static_cast<long long>(ry::test::AllocationCounter::Total().count);
}
}  // namespace

namespace {

constexpr int kCharacters = 50;

struct Bone {
    const char* name;
    int parent;  // index in kBones, -1 for the figure itself
};

const Bone kBones[] = {
    {"Hips", -1},  {"Spine", 0},  {"Chest", 1},     {"Neck", 2},   {"Head", 3},   {"ShoulderL", 2},
    {"ArmL", 5},   {"HandL", 6},  {"ShoulderR", 2}, {"ArmR", 8},   {"HandR", 9},  {"ThighL", 0},
    {"ShinL", 11}, {"FootL", 12}, {"ThighR", 0},    {"ShinR", 14}, {"FootR", 15},
};
constexpr int kBoneCount = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));

std::string BonePath(int bone) {
    std::string path = kBones[bone].name;
    for (int p = kBones[bone].parent; p >= 0; p = kBones[p].parent)
        path = std::string(kBones[p].name) + "/" + path;
    return path;
}

// A clip that turns every bone through `keys` keys and bobs the hips.
std::unique_ptr<ry::AnimationClip> MakeClip(const std::string& name, float length, const char* wrap, int keys,
                                            float swing, const char* event) {
    std::string text = "{\"name\": \"" + name + "\", \"length\": " + std::to_string(length) + ", \"wrap\": \"" + wrap +
                       "\", \"tracks\": [";
    for (int b = 0; b < kBoneCount; ++b) {
        text += (b ? ", " : "") + std::string("{\"path\": \"") + BonePath(b) + "\", \"rotation\": [";
        for (int k = 0; k < keys; ++k) {
            const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float a = swing * ((k % 2) ? 1.0f : -1.0f) * (1.0f + 0.1f * static_cast<float>(b));
            text += (k ? ", " : "") + std::string("[") + std::to_string(t) + ", [" + std::to_string(a) + ", " +
                    std::to_string(a * 0.5f) + ", 0]]";
        }
        text += "]";
        if (b == 0)
            text += ", \"position\": [[0, [0, 1, 0]], [" + std::to_string(length * 0.5f) + ", [0, 1.1, 0]], [" +
                    std::to_string(length) + ", [0, 1, 0]]]";
        text += "}";
    }
    text += "]";
    if (event)
        text += ", \"events\": [{\"time\": " + std::to_string(length * 0.5f) + ", \"call\": \"" + event + "\"}]";
    text += "}";
    std::vector<ry::ContentError> errors;
    auto clip = ry::AnimationClip::FromJson(text, name + ".json", errors);
    if (!clip)
        ry::Log::Error("bench clip: " + errors.front().Text());
    return clip;
}

struct Clips {
    std::unique_ptr<ry::AnimationClip> idle = MakeClip("idle", 1.2f, "Loop", 3, 10.0f, nullptr);
    std::unique_ptr<ry::AnimationClip> run = MakeClip("run", 0.8f, "Loop", 5, 35.0f, "Footstep");
    std::unique_ptr<ry::AnimationClip> attack = MakeClip("attack", 0.6f, "Once", 4, 60.0f, "Hit");
};

const Clips& SharedClips() {
    static const Clips clips;
    return clips;
}

// Receives the clip events, as an agent would.
class Listener : public ry::Component {
public:
    Listener() {
        Invocable("Footstep", &Listener::Footstep);
        Invocable("Hit", &Listener::Hit);
    }
    int calls = 0;

private:
    void Footstep() { ++calls; }
    void Hit() { ++calls; }
};

// Cross-fades to the next clip every 20 frames, the way the game's states do.
class Driver : public ry::Component {
public:
    ry::Animation* anim = nullptr;
    int frame = 0;
    int next = 0;
    void OnUpdate() override {
        if (++frame % 20 != 0)
            return;
        static const char* const kOrder[] = {"run", "attack", "attack", "idle"};
        const char* name = kOrder[next++ % 4];
        if (anim->IsPlaying(name))
            anim->CrossFadeQueued(name, 0.15f, ry::QueueMode::PlayNow);
        else
            anim->CrossFade(name, 0.15f);
    }
};

ry::Animation* MakeCharacter(ry::Runtime& rt, int index) {
    ry::GameObject* figure = rt.CreateGameObject("Character" + std::to_string(index));
    std::vector<ry::Transform*> bones;
    for (int b = 0; b < kBoneCount; ++b) {
        ry::Transform* parent = kBones[b].parent < 0 ? &figure->GetTransform() : bones[kBones[b].parent];
        bones.push_back(&rt.CreateGameObject(kBones[b].name, parent)->GetTransform());
    }
    figure->AddComponent<Listener>();
    ry::Animation* anim = figure->AddComponent<ry::Animation>();
    const Clips& clips = SharedClips();
    anim->AddClip(clips.idle.get());
    anim->AddClip(clips.run.get());
    anim->AddClip(clips.attack.get());
    return anim;
}

void BM_AnimateCharactersCrossFading(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    for (int i = 0; i < kCharacters; ++i) {
        ry::Animation* anim = MakeCharacter(rt, i);
        anim->Play("idle");
        Driver* driver = anim->GetGameObject().AddComponent<Driver>();
        driver->anim = anim;
        driver->frame = i % 20;  // characters change clips on different frames
    }
    rt.StepFrames(200);  // every clip bound, every pool warm
    const long long before = Allocations();
    for (auto _ : state)
        rt.Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_character"] = benchmark::Counter(
        static_cast<double>(kCharacters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimateCharactersSteadyBlend(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    for (int i = 0; i < kCharacters; ++i) {
        ry::Animation* anim = MakeCharacter(rt, i);
        anim->Play("idle");
        anim->Blend("run", 0.4f, 0.0f);
    }
    rt.StepFrames(10);
    const long long before = Allocations();
    for (auto _ : state)
        rt.Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_character"] = benchmark::Counter(
        static_cast<double>(kCharacters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- the bare sampling loop ----------------------------------------------------------------

// Key lookup by binary search and interpolation as a straightforward player would do them: the
// reference the pose pipeline is measured against. Kept here, apart from the engine, so that the
// reference stays the same whatever the engine does.
template <class K>
size_t BareUpperKey(const std::vector<K>& keys, float time) {
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; }) -
        keys.begin());
}

ry::Vector3 BareSampleVector(const std::vector<ry::AnimationClip::VectorKey>& keys, float time) {
    const size_t i = BareUpperKey(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

ry::Quaternion BareSampleRotation(const std::vector<ry::AnimationClip::RotationKey>& keys, float time) {
    const size_t i = BareUpperKey(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    return glm::normalize(glm::slerp(a.value, b.value, (time - a.time) / (b.time - a.time)));
}

// One clip of the bare loop: its keys, its time and weight.
struct BareState {
    const ry::AnimationClip* clip = nullptr;
    float time = 0.0f;
    float weight = 0.0f;
};

// Samples every key list of every state of every character into a per-bone weighted sum, the
// least any player must do for the same pose.
class BareLoop {
public:
    BareLoop(int characters, std::vector<BareState> states)
        : m_characters(characters), m_states(std::move(states)), m_sums(static_cast<size_t>(kBoneCount) * 2) {}

    int ChannelsPerCharacter() const {
        int n = 0;
        for (const BareState& s : m_states)
            for (const auto& track : s.clip->Tracks())
                n += (track.position.empty() ? 0 : 1) + (track.rotation.empty() ? 0 : 1);
        return n;
    }

    void Frame(float deltaTime) {
        for (BareState& s : m_states)
            s.time += deltaTime;
        for (int character = 0; character < m_characters; ++character) {
            std::fill(m_sums.begin(), m_sums.end(), ry::Vector4(0.0f));
            for (const BareState& s : m_states) {
                const float t = std::fmod(s.time, s.clip->Length());
                const auto& tracks = s.clip->Tracks();
                for (size_t k = 0; k < tracks.size(); ++k) {
                    if (!tracks[k].rotation.empty()) {
                        const ry::Quaternion q = BareSampleRotation(tracks[k].rotation, t);
                        m_sums[2 * k] += ry::Vector4(q.x, q.y, q.z, q.w) * s.weight;
                    }
                    if (!tracks[k].position.empty())
                        m_sums[2 * k + 1] += ry::Vector4(BareSampleVector(tracks[k].position, t), 0.0f) * s.weight;
                }
            }
            for (const ry::Vector4& v : m_sums)
                m_sink += glm::dot(v, v) > 0.0f ? 1.0f / std::sqrt(glm::dot(v, v)) : 0.0f;
        }
    }

    float Sink() const { return m_sink; }

private:
    int m_characters = 0;
    std::vector<BareState> m_states;
    std::vector<ry::Vector4> m_sums;
    float m_sink = 0.0f;
};

// Seconds of processor time this thread has used: on a machine shared with other work the time a
// frame waits for a core is not the frame's cost.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Times the runtime's frames against the bare loop's, frame by frame, so that both see the same
// state of the machine (caches, clock rate); the runtime's processor time is the benchmark's.
void RunAgainstBaseline(benchmark::State& state, ry::Runtime& rt, BareLoop& bare) {
    constexpr float kFrame = 1.0f / 60.0f;
    const long long before = Allocations();
    double animated = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        const double a = ThreadSeconds();
        rt.Step(kFrame);
        const double b = ThreadSeconds();
        bare.Frame(kFrame);
        const double c = ThreadSeconds();
        state.SetIterationTime(b - a);
        animated += b - a;
        baseline += c - b;
    }
    benchmark::DoNotOptimize(bare.Sink());
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - before) / frames;
    state.counters["baseline_us"] = baseline / frames * 1e6;
    state.counters["x_baseline"] = baseline > 0.0 ? animated / baseline : 0.0;
    state.counters["ns_per_channel"] =
        animated / frames * 1e9 / static_cast<double>(kCharacters * bare.ChannelsPerCharacter());
}

void BM_AnimateCharactersOneClip(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    for (int i = 0; i < kCharacters; ++i)
        MakeCharacter(rt, i)->Play("run");
    rt.StepFrames(10);
    BareLoop bare(kCharacters, {{SharedClips().run.get(), 0.0f, 1.0f}});
    RunAgainstBaseline(state, rt, bare);
}

void BM_AnimateCharactersSteadyBlendAgainstBaseline(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    for (int i = 0; i < kCharacters; ++i) {
        ry::Animation* anim = MakeCharacter(rt, i);
        anim->Play("idle");
        anim->Blend("run", 0.4f, 0.0f);
    }
    rt.StepFrames(10);
    BareLoop bare(kCharacters,
                  {{SharedClips().idle.get(), 0.0f, 1.0f / 1.4f}, {SharedClips().run.get(), 0.0f, 0.4f / 1.4f}});
    RunAgainstBaseline(state, rt, bare);
}

// The attack loops at full weight on a layer above the run, so it hides the run all along: the
// least a player must do is sample the attack alone.
void BM_AnimateCharactersCoveredLayer(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    for (int i = 0; i < kCharacters; ++i) {
        ry::Animation* anim = MakeCharacter(rt, i);
        anim->Play("run");
        ry::AnimationState* attack = anim->GetState("attack");
        attack->SetLayer(1);
        attack->SetWrapMode(ry::WrapMode::Loop);
        anim->Play("attack");
    }
    rt.StepFrames(10);
    BareLoop bare(kCharacters, {{SharedClips().attack.get(), 0.0f, 1.0f}});
    RunAgainstBaseline(state, rt, bare);
}

}  // namespace

BENCHMARK(BM_AnimateCharactersCrossFading);
BENCHMARK(BM_AnimateCharactersSteadyBlend);
BENCHMARK(BM_AnimateCharactersOneClip)->UseManualTime();
BENCHMARK(BM_AnimateCharactersSteadyBlendAgainstBaseline)->UseManualTime();
BENCHMARK(BM_AnimateCharactersCoveredLayer)->UseManualTime();
BENCHMARK_MAIN();
