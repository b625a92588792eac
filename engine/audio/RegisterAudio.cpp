#include "engine/content/ComponentRegistry.h"

namespace ry {

void RegisterAudioComponents() {}

}  // namespace ry
