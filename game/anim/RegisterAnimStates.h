// Registers every concrete animation state class with AnimStateFactory, so the state machines can
// build their states by kind. Call once, before any character is created (the game's component
// registration does).
#pragma once

namespace game {

void RegisterAnimStates();

}  // namespace game
