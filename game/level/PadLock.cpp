/*
 * Drives a barrier between E_OFF and E_ON. Lock takes effect at once, while Unlock changes State
 * at once and leaves the visible opening to HideRoutine. Lock and Reset therefore both cancel the
 * routine and the pending CollisionOff before they set the barrier up anew. OnCreate ends in
 * Reset, so a barrier starts open.
 */
#include "game/level/PadLock.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

constexpr float kOpenAfter = 0.3f;  // seconds between Unlock and the opening clip

}  // namespace

PadLock::PadLock() {
    Invocable("CollisionOff", &PadLock::CollisionOff);
}

void PadLock::OnCreate() {
    m_SceneObject = &GetGameObject();
    m_Animation = ry::Ref<ry::Animation>(GetComponent<ry::Animation>());
    m_Audio = ry::Ref<ry::AudioSource>(GetComponent<ry::AudioSource>());
    // The barrier hides until a fight closes it: its clips are bound now, not at its first showing.
    if (ry::Animation* player = m_Animation.Get()) {
        for (const ry::AnimationClip* clip : {AnimON, AnimLoop, AnimOFF})
            if (clip && !player->HasClip(clip->Name()))
                player->AddClip(clip);
        player->Prepare();
    }
    Reset();
}

void PadLock::OnEnable() {
    // Lock sets E_ON before it switches the object on, so a closing barrier is not hidden again
    // here.
    if (State != E_State::E_OFF)
        return;
    if (HideWhenUnlock)
        m_SceneObject->SetActive(false);
    SetCollision(false);
}

void PadLock::Lock() {
    if (State == E_State::E_ON)
        return;
    State = E_State::E_ON;
    // A barrier closed again while it was still opening stays closed.
    StopAllRoutines();
    // The early collider release is a separate timer, which stopping the routines need not cover;
    // left pending, it could open the way through a closed barrier.
    CancelInvoke("CollisionOff");
    m_SceneObject->SetActive(true);
    SetCollision(true);
    // The loop waits behind the closing clip, or starts directly when that clip cannot be played.
    if (PlayClip(AnimON, false))
        PlayClip(AnimLoop, true);
    else
        PlayClip(AnimLoop, false);
    if (SoundOn)
        if (ry::AudioSource* audio = m_Audio.Get())
            audio->PlayOneShot(SoundOn);
}

void PadLock::Unlock() {
    if (State != E_State::E_ON)
        return;
    // Set before the opening has played, so a second Unlock does nothing and a Lock during the
    // opening is accepted.
    State = E_State::E_OFF;
    StartRoutine(HideRoutine());
}

void PadLock::Reset() {
    State = E_State::E_OFF;
    StopAllRoutines();
    CancelInvoke("CollisionOff");
    if (ry::Animation* player = m_Animation.Get())
        player->Stop();
    if (HideWhenUnlock)
        m_SceneObject->SetActive(false);
    SetCollision(false);
}

ry::Routine PadLock::HideRoutine() {
    co_await ry::WaitSeconds(kOpenAfter);
    if (ry::Animation* player = m_Animation.Get())
        player->Stop();
    PlayClip(AnimOFF, false);
    // Becomes the longer of sound and clip. With a 1 s clip and a 2 s sound, the collider goes 1.3
    // s after Unlock and the barrier 2.3 s after. With a 0.5 s sound both go at 1.3 s.
    float delay = 0.0f;
    if (SoundOff) {
        if (ry::AudioSource* audio = m_Audio.Get())
            audio->PlayOneShot(SoundOff);
        delay = SoundOff->Length();
    }
    if (AnimOFF) {
        if (delay < AnimOFF->Length())
            delay = AnimOFF->Length();
        else
            Invoke("CollisionOff", AnimOFF->Length());  // the way is free before the longer sound ends
    }
    co_await ry::WaitSeconds(delay);
    // Covers the cases without an earlier timer; after one, it only repeats the switch-off.
    CollisionOff();
    if (HideWhenUnlock)
        m_SceneObject->SetActive(false);
}

void PadLock::CollisionOff() {
    SetCollision(false);
}

void PadLock::SetCollision(bool on) {
    if (ry::GameObject* collision = Collision.Get())
        collision->SetActive(on);
}

bool PadLock::PlayClip(const ry::AnimationClip* clip, bool queued) {
    ry::Animation* player = m_Animation.Get();
    if (!clip || !player)
        return false;
    if (!player->HasClip(clip->Name()))
        player->AddClip(clip);
    if (queued)
        player->PlayQueued(clip->Name());
    else
        player->Play(clip->Name());
    // True means the clip was handed to the player, not that it has finished.
    return true;
}

}  // namespace game
