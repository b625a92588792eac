// Animation: the animation player. It holds a named state per clip and, in the animation step of
// every frame (step 5), advances the playing states by the frame time times their speed, runs
// fades and queues, and writes the blended pose into the transforms of its object and of the
// descendants the clips name by path, into material colours and active flags; clip events call an
// operation by name on the components of its object.
//
// Content:  { "type": "Animation", "clips": ["clip:hero/idle", "clip:hero/run"],
//             "clip": "clip:hero/idle", "playAutomatically": false, "wrapMode": "Once" }
// "clip" is the default clip (Play() with no name; the first of "clips" when absent);
// "playAutomatically" plays it on the first frame; "wrapMode" is the wrap mode of every clip whose
// file names none (Once unless set).
//
// Blending: layers are mixed from the highest down. A layer's playing Blend states share its part
// (weights summing above 1 are scaled to 1); whatever weight is left goes to the layers below, and
// what is left after the lowest layer keeps the property's current value. So a full-weight higher
// layer hides the lower ones while it plays, and a cross-fade within a layer moves smoothly from
// one clip to the other. Additive states add their difference from their first frame on top.
// Properties that no playing clip animates are never written.
//
// Names: every call with a name the player has no clip for logs one error per name and player
// ("ANIMATION: 'Hero' has no clip 'walkSword'") and does nothing else. Changes made during a frame
// take effect in that frame's animation step without advancing, so a state's time is the game time
// passed since it was started.
//
// Depends on: engine/core (Component, Transform, Runtime, Time, Log), AnimationClip, Subsystem.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/PlayMode.h"
#include "engine/animation/QueueMode.h"
#include "engine/animation/WrapMode.h"
#include "engine/core/Component.h"

namespace ry {

class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    // Designer fields, read when the component wakes up (code adds clips with AddClip).
    std::vector<const AnimationClip*> clips;
    const AnimationClip* clip = nullptr;  // the default clip
    bool playAutomatically = false;

    template <class F>
    void Fields(F& f) {
        f("clips", clips);
        f("clip", clip);
        f("playAutomatically", playAutomatically);
        f("wrapMode", m_wrapMode);
    }

    void OnCreate() override;
    void OnStart() override;
    // The scene is whole: the clips are bound now (Prepare), unless something a clip names is not
    // there yet; then the first animation step binds them, and reports what is missing.
    void OnSceneLoaded() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Animation"; }

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays a clip at full weight and stops the others of its layer (or all). A state that is
    // already playing carries on from where it is, unless it is holding its last frame.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip in to full weight over fadeLength seconds and the other states of its layer
    // (or all) out, stopping them once they are out. A playing clip carries on from where it is:
    // to restart one smoothly, cross-fade to a queued copy (CrossFadeQueued with PlayNow).
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Makes a fresh copy of the clip's state that cross-fades in at once (PlayNow) or once the
    // other states of its layer have completed (CompleteOthers). Returns the copy, good until it
    // is done; null when the name is unknown.
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    // As CrossFadeQueued, without a fade.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    // Fades a clip's weight towards targetWeight without touching the other states.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Stops (and rewinds) every state, or one clip's state and its queued copies.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);

    // Is the clip (or a queued copy of it) playing? Once clips stop at their end; Loop, PingPong
    // and ClampForever clips play until stopped.
    bool IsPlaying(std::string_view name);
    bool IsPlaying() const;  // any clip at all

    // The clip's named state; null (one logged error per name) when there is no such clip.
    AnimationState* GetState(std::string_view name);
    // Quiet test for callers that treat a missing clip as "do nothing".
    bool HasClip(std::string_view name);
    // Adds a clip under its own name (or `name`); a clip already under that name is replaced.
    AnimationState* AddClip(const AnimationClip* clip, std::string_view name = {});
    int GetClipCount();

    WrapMode GetWrapMode() const { return m_wrapMode; }
    // Sets the wrap mode of every clip that does not name its own (and was not set by code).
    void SetWrapMode(WrapMode mode);

    // Writes the current pose now, without advancing time.
    void Sample();
    // Poses the object from one clip at one time (full weight, nothing else mixed in), without
    // changing what plays. False when the name is unknown.
    bool SampleAt(std::string_view name, float time);
    // Finds the animated objects again (after bones were added, removed or renamed).
    void Rebind();
    // Builds the clip states and queued copies and binds the clips to the objects they animate,
    // now. That otherwise happens when the component wakes and at its first animation step; a
    // player on an object that starts switched off and is first switched on mid-fight (the dust
    // of a strike) is prepared when its owner is made, so that first showing allocates nothing.
    void Prepare();

    int QueuedCopyCount() const { return static_cast<int>(m_copies.size()); }  // playing or waiting

    // The animation step (called by AnimationSystem).
    void Advance(float deltaTime);

private:
    friend class AnimationSystem;
    friend class AnimationState;
    struct Channel;
    struct TrackBinding;
    struct ClipBinding;

    void EnsureBuilt();
    AnimationState* FindState(std::string_view name) const;
    AnimationState* StateOrReport(std::string_view name);
    AnimationState* NewNamedState(const AnimationClip& clip, std::string_view name);
    void PresetCopies();
    AnimationState* AcquireCopy(AnimationState& original);
    void RecycleDoneCopies();
    void RefreshWrap(AnimationState& s) const;
    int64_t FrameNow() const;

    // A state was switched on or off: the set of enabled named states follows (m_enabledNamed).
    void NoteEnabled(const AnimationState& s);
    // Calls fn(state) on every enabled named state in the order they were added, as a walk over
    // all of them that skips the disabled would: one that fn switches on further along is met.
    template <class F>
    void ForEachEnabledNamed(F&& fn) const;
    void StartFromBeginning(AnimationState& s);
    void PlayState(AnimationState& s, PlayMode mode);
    void CrossFadeState(AnimationState& s, float fadeLength, PlayMode mode);
    void StopState(AnimationState& s);
    void FadeTo(AnimationState& s, float target, float fadeLength, bool stopWhenFaded);
    bool LayerCompleteFor(const AnimationState& waiting) const;
    void StartQueued(AnimationState& s);
    void ProcessQueue();
    AnimationState* Enqueue(AnimationState& original, bool crossFade, float fadeLength, QueueMode queue, PlayMode mode);

    void AdvanceTime(AnimationState& s, float deltaTime);
    void CollectEvents(AnimationState& s);
    void FireEvents();

    // Binding and sampling (Animation_sample.cpp).
    void BindAll();
    bool TargetsPresent() const;  // every clip still to bind finds all it animates and calls
    int BindingIndexOf(const AnimationClip& clip) const;
    int BindClip(const AnimationClip& clip);
    int ChannelFor(int kind, Transform* transform, GameObject* object, Component* colorOwner,
                   std::string_view property);
    void CheckTargets();
    void SamplePose();
    void MixState(AnimationState& s);
    bool TouchChannel(int index);
    void ReadCurrent(Channel& ch) const;
    void FinishLayer();
    void ApplyChannels();
    // The pose of one state of full weight that blends (not adds) its clip: what the mix makes of
    // it, without the mixing. False, having written nothing, when the mix has to do it.
    bool PoseOneState(AnimationState& s);
    void WriteTrackAt(const ClipBinding& binding, int track, float time);

    std::vector<std::unique_ptr<AnimationState>> m_states;     // named states, in the order added
    std::vector<std::unique_ptr<AnimationState>> m_copyStore;  // every copy made (recycled)
    std::vector<uint64_t> m_enabledNamed;   // bit i: m_states[i] is enabled (most players have a few of dozens)
    std::vector<AnimationState*> m_copies;  // copies in use, oldest first
    std::vector<AnimationState*> m_freeCopies;
    std::vector<AnimationState*> m_live;  // scratch: states mixed into this frame's pose
    std::vector<std::unique_ptr<ClipBinding>> m_bindings;
    std::vector<Channel> m_channels;
    std::vector<int> m_layerTouched;  // scratch: channels touched by the layer being mixed
    std::vector<int> m_frameTouched;  // scratch: channels touched by this pose
    std::vector<std::pair<const AnimationClip*, int>> m_pendingEvents;  // (clip, event index)
    std::vector<std::string> m_missingLogged;
    std::string m_defaultName;
    WrapMode m_wrapMode = WrapMode::Once;
    size_t m_clipsTaken = 0;                        // entries of `clips` made into states
    const AnimationClip* m_defaultTaken = nullptr;  // `clip` as last taken in
    bool m_noDefaultLogged = false;
    bool m_queueCapLogged = false;
    bool m_bindingsDirty = true;
    uint64_t m_checkedDeaths = 0;  // Object::DeathCount when the channels' targets were last checked
    size_t m_cursorCount = 0;      // key cursors the largest bound clip needs per state
    uint32_t m_poseStamp = 0;
    uint32_t m_layerStamp = 0;
    int64_t m_poseFrame = 0;         // frame of the pose being mixed
    bool m_additiveApplied = false;  // an additive clip has put an offset on a property (ever)
    int m_systemIndex = -1;          // place in AnimationSystem's list; -1 when not registered
};

}  // namespace ry
