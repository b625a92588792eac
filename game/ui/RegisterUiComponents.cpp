/*
 * Registers three UI components on the first call; a static flag makes later calls return without
 * registering anything again.
 */
#include "game/ui/RegisterUiComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/Transition.h"
#include "game/ui/TypeWriterEffect.h"

namespace game {

void RegisterUiComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::ComponentRegistry::Register<Transition>("Transition");
    ry::ComponentRegistry::Register<TypeWriterEffect>("TypeWriterEffect");
    ry::ComponentRegistry::Register<SplashScreen>("SplashScreen");
}

}  // namespace game
