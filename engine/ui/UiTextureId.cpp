/*
 * Hands out texture ids from one process-wide counter starting at 1.
 */
#include "engine/ui/UiTextureId.h"

namespace ry {

uint32_t NewUiTextureId() {
    static uint32_t next = 1;
    return next++;
}

}  // namespace ry
