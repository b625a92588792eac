/*
 * Keeps the shared on-screen controls off while enabled; disabling turns them back on if an input
 * system is active.
 */
#include "engine/input/TouchControlsOff.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace ry {

void TouchControlsOff::OnEnable() {
    Input::System().Controls().SetEnabled(false);
}

void TouchControlsOff::OnDisable() {
    if (InputSystem* input = InputSystem::Active())
        input->Controls().SetEnabled(true);
}

}  // namespace ry
