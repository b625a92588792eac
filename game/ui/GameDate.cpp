#include "game/ui/GameDate.h"

namespace game {

void GameDate::LoadGamePropsOnXML(GameType /*type*/) {}

}  // namespace game
