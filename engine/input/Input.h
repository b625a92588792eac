// Input: the touch-input layer as game code reads it. Every query answers for the current frame
// (polled in frame step 1 by the InputSystem, see InputSystem.h for the sources and rules):
//
//   Input::GetAxis("Horizontal")       -1 .. 1 (+1 right); "Vertical" (+1 up / forward)
//   Input::GetAxis(Axis::Vertical)     the same without a name, for per-frame code
//   Input::GetKey('j')                 held this frame
//   Input::GetKeyDown(Key::Space)      went down this frame
//   Input::GetKeyUp('w')               went up this frame
//   Input::AnyKey()                    any key held
//
// Key codes: lower-case ASCII letters, ASCII digits, 32 for space, named codes in Key.h. With no
// input system in the runtime every key reads up and every axis 0; the program creates it at
// start-up (Input::System() or Runtime::GetSubsystem<InputSystem>()).
//
// A bot feeds keys, axes and pointers with SetVirtualKey / SetVirtualAxis / InjectPointer; they
// take effect at the next poll and are recorded like any other input.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/Axis.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"
#include "engine/input/PointerEvent.h"

namespace ry {

class InputSystem;

class Input {
public:
    // "Horizontal" or "Vertical"; any other name logs an error (once per name) and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxis(Axis axis);
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Fingers and the pressed mouse this frame, for UI hit-testing.
    static const std::vector<Pointer>& Pointers();

    static void SetVirtualKey(int code, bool down);
    static void SetVirtualAxis(Axis axis, float value);
    static void InjectPointer(const PointerEvent& e);

    // The current runtime's input system, created on first use. Needs a runtime.
    static InputSystem& System();
};

}  // namespace ry
