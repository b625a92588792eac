/*
 * Implements the part of a component that talks to its object and to the Runtime. Enabling,
 * routines and delayed calls are forwarded to the current Runtime, which is handed the component
 * itself. Operations called by name are first turned into an index into the component's own list,
 * and that index is what the Runtime receives.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace ry {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again stops here, so the Runtime hears only of real changes.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // A component not yet attached has no object, and there may be no Runtime; the flag is then
    // stored without any notice.
    if (m_gameObject && Runtime::HasCurrent())
        Runtime::Current().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // A destroyed component starts nothing, and 0 is the id returned for that.
    if (m_destroyed)
        return 0;
    return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Runtime::Current().StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
    Runtime::Current().StopAllRoutines(*this);
}
int Component::RunningRoutineCount() const {
    return Runtime::Current().RoutineCount(*this);
}

namespace {
// The first match wins, so a name registered twice always reaches the earlier entry. Invocable()
// only appends, which keeps a found index valid.
int FindInvocable(const std::vector<Component::InvocableEntry>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    return -1;
}
}  // namespace

void Component::Invoke(std::string_view name, float delaySeconds) {
    const int index = FindInvocable(m_invocables, name);
    if (index < 0) {
        Log::Error("CORE: Invoke of unknown operation '" + std::string(name) + "' on '" + m_gameObject->Name() + "'");
        return;
    }
    Runtime::Current().Invoke(*this, index, delaySeconds);
}

void Component::CancelInvoke(std::string_view name) {
    const int index = FindInvocable(m_invocables, name);
    if (index >= 0)
        Runtime::Current().CancelInvoke(*this, index);
}

void Component::CancelInvoke() {
    // The index -1 matches no entry and stands for all of this component's pending calls.
    Runtime::Current().CancelInvoke(*this, -1);
}

bool Component::IsInvoking(std::string_view name) const {
    const int index = FindInvocable(m_invocables, name);
    return index >= 0 && Runtime::Current().IsInvoking(*this, index);
}

bool Component::CallByName(std::string_view name) {
    const int index = FindInvocable(m_invocables, name);
    if (index < 0)
        return false;
    // Runs at once in the caller, with no check of the enabled or destroyed flags.
    m_invocables[static_cast<size_t>(index)].call();
    return true;
}

bool Component::HasInvocable(std::string_view name) const {
    return FindInvocable(m_invocables, name) >= 0;
}

int Component::InvocableIndex(std::string_view name) const {
    return FindInvocable(m_invocables, name);
}

void Component::CallInvocable(int index) {
    if (index >= 0 && index < static_cast<int>(m_invocables.size()))
        m_invocables[static_cast<size_t>(index)].call();
}

}  // namespace ry
