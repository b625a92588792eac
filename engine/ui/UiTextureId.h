// Texture identities of the UI: every UiTexture (sprites, the font atlas) gets a distinct id, so the
// renderer can key its uploads by id and re-upload when the version changes.
#pragma once

#include <cstdint>

namespace ry {

// A fresh texture id (never 0, which means plain white).
uint32_t NewUiTextureId();

}  // namespace ry
