/*
 * Makes the UI components known to the component registry under the type names that content uses.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace ry {

// Must run before content naming these types is loaded. The strings match the "type" values in
// content, so renaming one breaks existing files.
void RegisterUiComponents() {
    // Registered as a transform because it takes the place of the object's plain Transform instead
    // of being added beside it.
    ComponentRegistry::RegisterTransform<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<LayoutGroup>("LayoutGroup");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<PortraitLayout>("PortraitLayout");
}

}  // namespace ry
