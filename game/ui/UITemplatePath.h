// UITemplatePath: where each panel's template lives.
#pragma once

#include "game/ui/UIPanelID.h"

namespace game {

class UITemplatePath {
public:
    // The resource path of the panel's template; null for an identifier without one (ID_None).
    static const char* PathOf(UIPanelID id);
};

}  // namespace game
