/*
 * Ties the progression component classes to the text names by which content refers to them, one
 * registration per class. Each string matches its class name today but is a separate contract:
 * scene data holds the string, so renaming a class must leave the string alone or change the data
 * with it.
 */
#include "game/progress/RegisterProgressComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progress/AdsController.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/IAPManager.h"
#include "game/progress/InitScript.h"
#include "game/progress/LIFESAddCounter.h"
#include "game/progress/MainMenuControl.h"
#include "game/progress/MissionControl.h"

namespace game {

void RegisterProgressComponents() {
    ry::ComponentRegistry::Register<CoinManager>("CoinManager");
    ry::ComponentRegistry::Register<GemManager>("GemManager");
    ry::ComponentRegistry::Register<InitScript>("InitScript");
    ry::ComponentRegistry::Register<LIFESAddCounter>("LIFESAddCounter");
    ry::ComponentRegistry::Register<MissionControl>("MissionControl");
    ry::ComponentRegistry::Register<MainMenuControl>("MainMenuControl");
    ry::ComponentRegistry::Register<IAPManager>("IAPManager");
    ry::ComponentRegistry::Register<AdsController>("AdsController");
}

}  // namespace game
