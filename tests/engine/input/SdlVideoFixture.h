// Brings SDL video up on its dummy driver for one test, so the input system pumps real SDL
// events that the test pushes; takes it down again afterwards.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace inputtest {

class SdlVideoFixture : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        rt.emplace();
        input = &rt->GetSubsystem<ry::InputSystem>();
        input->SetScreenSize(1000.0f, 500.0f);
        rt->Step(kFrame);  // the first poll brings the gamepad subsystem up
    }
    void TearDown() override {
        rt.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    static void Push(SDL_Event e) { ASSERT_EQ(1, SDL_PushEvent(&e)) << SDL_GetError(); }
    static void PushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        Push(e);
    }
    static void PushWindow(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }
    void Step() { rt->Step(kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::optional<ry::Runtime> rt;
    ry::InputSystem* input = nullptr;
};

}  // namespace inputtest
