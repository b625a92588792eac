/*
 * Keeps a table with one creator function per state kind and builds states through it. The table
 * is shared by the whole program, and a kind's entry must be filled by Register before Create is
 * asked for it.
 */
#include "game/anim/AnimStateFactory.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/anim/AnimState.h"

namespace game {

namespace {

constexpr int kKindCount = static_cast<int>(E_AnimStateKind::E_COUNT);

std::array<AnimStateFactory::Creator, kKindCount>& Creators() {
    // Built on first use, so registering works even during static initialisation. The braces set
    // the entries to null, which stands for not registered.
    static std::array<AnimStateFactory::Creator, kKindCount> creators{};
    return creators;
}

bool IsKind(E_AnimStateKind kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kKindCount;
}

}  // namespace

void AnimStateFactory::Register(E_AnimStateKind kind, Creator creator) {
    if (!IsKind(kind)) {
        ry::Log::Error("AnimStateFactory.Register: no state kind " + std::to_string(static_cast<int>(kind)));
        return;
    }
    // A later registration of the same kind replaces the earlier one.
    Creators()[static_cast<size_t>(kind)] = creator;
}

bool AnimStateFactory::IsRegistered(E_AnimStateKind kind) {
    return IsKind(kind) && Creators()[static_cast<size_t>(kind)] != nullptr;
}

std::unique_ptr<AnimState> AnimStateFactory::Create(E_AnimStateKind kind, ry::Animation& animEngine, Agent& owner) {
    if (!IsRegistered(kind)) {
        // ClassName copes with a kind out of range, so this message can be built for one.
        ry::Log::Error(std::string("AnimStateFactory: no state class registered for ") + ClassName(kind));
        return nullptr;
    }
    return Creators()[static_cast<size_t>(kind)](animEngine, owner);
}

const char* AnimStateFactory::ClassName(E_AnimStateKind kind) {
    if (!IsKind(kind))
        return "unknown state";
    return ry::EnumName(kind).data();  // the names are string literals
}

}  // namespace game
