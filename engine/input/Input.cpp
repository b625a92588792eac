/*
 * Answers game code's input queries by forwarding each one to the active InputSystem. The read
 * calls take whatever InputSystem::Active() returns and fall back to zero, false or an empty list
 * when there is none, so a query does not create a system. The calls that feed input go through
 * System(), which asks the current Runtime for the subsystem when none is active.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace ry {

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal")
        return GetAxis(Axis::Horizontal);
    if (name == "Vertical")
        return GetAxis(Axis::Vertical);
    // The transparent std::less<> lets find() take the string_view without building a string.
    // Being static, the set keeps a misspelt axis that is polled every frame down to one log line.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Error("INPUT: unknown axis '" + std::string(name) + "' (the axes are \"Horizontal\" and \"Vertical\")");
    }
    return 0.0f;
}

float Input::GetAxis(Axis axis) {
    const InputSystem* s = InputSystem::Active();
    return s ? s->GetAxis(axis) : 0.0f;
}

bool Input::GetKey(int code) {
    const InputSystem* s = InputSystem::Active();
    return s && s->GetKey(code);
}

bool Input::GetKeyDown(int code) {
    const InputSystem* s = InputSystem::Active();
    return s && s->GetKeyDown(code);
}

bool Input::GetKeyUp(int code) {
    const InputSystem* s = InputSystem::Active();
    return s && s->GetKeyUp(code);
}

bool Input::AnyKey() {
    const InputSystem* s = InputSystem::Active();
    return s && s->AnyKey();
}

bool Input::AnyKeyDown() {
    const InputSystem* s = InputSystem::Active();
    return s && s->AnyKeyDown();
}

const std::vector<Pointer>& Input::Pointers() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Pointer> none;
    const InputSystem* s = InputSystem::Active();
    return s ? s->Pointers() : none;
}

void Input::SetVirtualKey(int code, bool down) {
    System().SetVirtualKey(code, down);
}
void Input::SetVirtualAxis(Axis axis, float value) {
    System().SetVirtualAxis(axis, value);
}
void Input::InjectPointer(const PointerEvent& e) {
    System().InjectPointer(e);
}

InputSystem& Input::System() {
    if (InputSystem* s = InputSystem::Active())
        return *s;
    return Runtime::Current().GetSubsystem<InputSystem>();
}

}  // namespace ry
