#include "game/progress/RegisterProgressComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progress/CoinManager.h"

namespace game {

void RegisterProgressComponents() {
    ry::ComponentRegistry::Register<CoinManager>("CoinManager");
}

}  // namespace game
