// Component: behaviour attached to a GameObject. The runtime calls the hooks below at fixed
// moments of the frame (see Runtime.h for the order). A component opts into the per-frame phases
// by overriding OnUpdate / OnPhysicsStep / OnAfterUpdate; the runtime keeps one list per phase, so
// a component that overrides none of them costs nothing per frame. Hooks must be public overrides.
#pragma once

#include <array>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace ry {

class GameObject;
class Transform;
class Collider;
class Routine;
class Runtime;

// The per-frame lists a component can join (Runtime.h says when each one runs). A component is in
// the list of every phase whose hook it overrides (PhaseMaskOf in GameObject.h), so a component
// without per-frame hooks costs nothing per frame.
enum class FramePhase : uint8_t {
    Update = 0,       // OnUpdate
    PhysicsStep = 1,  // OnPhysicsStep, once per fixed step
    AfterUpdate = 2,  // OnAfterUpdate
};

inline constexpr size_t kFramePhaseCount = 3;
inline constexpr FramePhase kFramePhases[kFramePhaseCount] = {FramePhase::Update, FramePhase::PhysicsStep,
                                                              FramePhase::AfterUpdate};

// Index of a phase in per-phase arrays, and its bit in a component's phase mask.
constexpr size_t PhaseSlot(FramePhase phase) {
    return static_cast<size_t>(phase);
}
constexpr uint8_t PhaseBit(FramePhase phase) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(phase));
}

using RoutineId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines. A routine runs to its first wait inside StartRoutine, belongs to this
    // component and dies with it (also when its object is switched off).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Delayed calls by name. A component lists its invocable operations once with Invocable().
    void Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();  // all of this component's pending calls
    bool IsInvoking(std::string_view name) const;
    // Calls an invocable operation now (buttons bound by name in a scene file); false if unknown.
    bool CallByName(std::string_view name);
    bool HasInvocable(std::string_view name) const;
    // The same by index, for callers that look a name up once and call it often (clip events):
    // the index of the operation (-1 when not offered; indices never change), and the call (an
    // unknown index does nothing).
    int InvocableIndex(std::string_view name) const;
    void CallInvocable(int index);

    // Hooks (empty by default).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Once, when a scene load has built and woken every object of the scene, before its first
    // frame: to every component of the new scene that has been created (its object was on at the
    // load) and is not going. Work that needs the whole scene in place (binding to other objects,
    // sizing pools by what the scene holds) belongs here rather than in OnStart, so that the
    // scene's first frame does only a frame's work. Objects made later (prefabs, objects switched
    // on for the first time) do not hear it.
    virtual void OnSceneLoaded() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Type name as registered with the content loader ("" for unregistered types).
    virtual const char* TypeName() const { return ""; }

protected:
    template <class C>
    void Invocable(std::string name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        m_invocables.push_back({std::move(name), [self, method]() { (self->*method)(); }});
    }

private:
    friend class GameObject;
    friend class Runtime;
    // Called wherever one of the three flags it sums up changes, so the frame's loops test one byte.
    void UpdateTicking() { m_ticking = m_enabledHookOn && m_started && !m_destroyed; }

public:
    struct InvocableEntry {
        std::string name;
        std::function<void()> call;
    };

private:
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_created = false;        // OnCreate has run
    bool m_enabledHookOn = false;  // OnEnable ran without a matching OnDisable
    bool m_started = false;
    bool m_destroyed = false;          // destruction queued or done
    bool m_destroyHookCalled = false;  // OnDestroy has run (once, however the component went)
    bool m_ticking = false;            // enabled hook on, started, not destroyed: the per-frame phases call it
    uint8_t m_phases = 0;              // PhaseBit of each phase joined
    std::array<int32_t, kFramePhaseCount> m_phaseIndex = {-1, -1, -1};  // place in each phase's list
    std::vector<InvocableEntry> m_invocables;
};

}  // namespace ry
