// AnimStateFactory: makes the concrete animation states by kind. Each state class registers how it
// is built once, before any character is created (the concrete states' registration function,
// called from the game's component registration):
//
//   AnimStateFactory::Register<AnimStateIdle>(E_AnimStateKind::Idle);
//
// A state class is constructed with the character's animation player and agent.
#pragma once

#include <memory>

#include "game/anim/E_AnimStateKind.h"

namespace ry {
class Animation;
}

namespace game {

class Agent;
class AnimState;

class AnimStateFactory {
public:
    using Creator = std::unique_ptr<AnimState> (*)(ry::Animation& animEngine, Agent& owner);

    static void Register(E_AnimStateKind kind, Creator creator);
    template <class T>
    static void Register(E_AnimStateKind kind) {
        Register(kind, [](ry::Animation& animEngine, Agent& owner) -> std::unique_ptr<AnimState> {
            return std::make_unique<T>(animEngine, owner);
        });
    }
    static bool IsRegistered(E_AnimStateKind kind);
    // A new state of `kind`; null (and an error naming the class) when no class is registered for it.
    static std::unique_ptr<AnimState> Create(E_AnimStateKind kind, ry::Animation& animEngine, Agent& owner);
    // "AnimStateIdle" and so on.
    static const char* ClassName(E_AnimStateKind kind);
};

}  // namespace game
