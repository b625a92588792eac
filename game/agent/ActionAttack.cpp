/*
 * Builds the one-line text of an attack; when Target.Get() gives null the text says "no target"
 * instead of a name.
 */
#include "game/agent/ActionAttack.h"

#include "game/agent/Agent.h"

namespace game {

std::string ActionAttack::ToString() const {
    const Agent* target = Target.Get();
    std::string text = "HumanActionAttack ";
    text += target ? target->GetGameObject().Name() : std::string("no target");
    text += " ";
    text += ry::EnumName(AttackType);
    text += " ";
    text += ry::EnumName(Status);
    return text;
}

}  // namespace game
