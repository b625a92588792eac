// Sprite: a picture for UI images, a texture in CPU memory that the renderer uploads. Content refers
// to "sprite:<name>", which loads content/sprites/<name>.png (any PNG stb_image reads, kept as RGBA).
// A sprite may come with content/sprites/<name>.json, {"border": [left, bottom, right, top]} in
// pixels, for images drawn nine-sliced. Loaded sprites are cached for the program's life; a missing or
// unreadable one logs an error once and loads as null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"

namespace ry {

class Sprite {
public:
    // rgba: width * height * 4 bytes, rows top to bottom.
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, Vector4 border = Vector4(0.0f));

    const std::string& Name() const { return m_name; }
    int Width() const { return m_texture.width; }
    int Height() const { return m_texture.height; }
    const UiTexture& Texture() const { return m_texture; }
    // left, bottom, right, top in pixels, for sliced images.
    Vector4 Border() const { return m_border; }
    bool HasBorder() const { return m_border != Vector4(0.0f); }

    // The sprite content/sprites/<name>.png, cached; null (error logged once) when missing.
    static const Sprite* Load(const std::string& name);
    // True when the file for `name` is there (whether or not it loads).
    static bool Exists(const std::string& name);
    // A sprite made at run time (owned by whoever keeps the pointer).
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                          Vector4 border = Vector4(0.0f));
    // A 1x1 sprite of one colour (fades, overlays).
    static std::shared_ptr<Sprite> SolidColor(const Color& color);

private:
    std::string m_name;
    UiTexture m_texture;
    Vector4 m_border{0.0f};
};

template <>
struct ResourceTraits<Sprite> {
    static constexpr bool kIsResource = true;
    static constexpr const char* kScheme = "sprite";
    static const Sprite* Load(const std::string& name) { return Sprite::Load(name); }
    static bool Exists(const std::string& name) { return Sprite::Exists(name); }
};

}  // namespace ry
