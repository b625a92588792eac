// ShaderKind: how a material is shaded and blended.
//   Lit          lit by the directional light and ambient, opaque
//   Unlit        flat colour, opaque
//   Transparent  lit, alpha-blended, drawn after the opaque pass back to front (fades)
//   Additive     unlit, added to what is behind (sparks, glows, sword trails)
#pragma once

#include "engine/content/Enum.h"

namespace ry {

enum class ShaderKind { Lit, Unlit, Transparent, Additive };

}  // namespace ry

RY_ENUM_NAMES(ry::ShaderKind, {ry::ShaderKind::Lit, "Lit"}, {ry::ShaderKind::Unlit, "Unlit"},
              {ry::ShaderKind::Transparent, "Transparent"}, {ry::ShaderKind::Additive, "Additive"});
