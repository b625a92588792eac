/*
 * Looks the default text up by Type, so subclasses need no override.
 */
#include "game/agent/ActionBase.h"

namespace game {

std::string ActionBase::ToString() const {
    return ActionFactory::ClassName(Type);
}

}  // namespace game
