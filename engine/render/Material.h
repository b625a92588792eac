// Material: how a surface is drawn — a shader kind, named colour properties and an optional
// texture. Materials are resources ("material:<name>" from content/materials/<name>.json):
//
//   { "shader": "Transparent", "colors": { "_Color": [1, 1, 1, 0.5] },
//     "texture": "materials/blood.png", "zWrite": true, "doubleSided": false }
//
// Every material has "_Color" and "_TintColor" (white unless the file says otherwise); the shaders
// draw with their product, times the renderer's own colour and the texture. Further named colours
// may be set (up to kMaxColors in all) for animation clips and game code to keep values in.
//
// A loaded material is shared by every renderer that names it. A renderer makes its own copy (an
// instance) the first time the game asks it for its material to change it, so a character fading
// out does not fade everyone else (see RenderComponent).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/math/Math.h"
#include "engine/render/ShaderKind.h"

namespace ry {

class TextureImage;

class Material {
public:
    static constexpr int kMaxColors = 8;
    // Property ids of the two colours every material has.
    static constexpr int kColorId = 0;      // "_Color"
    static constexpr int kTintColorId = 1;  // "_TintColor"

    Material() = default;
    explicit Material(std::string name, ShaderKind kind = ShaderKind::Lit);

    // The material of content/materials/<name>.json, loaded once; null (error logged, naming the file
    // and what is wrong) when missing or broken.
    static const Material* Load(const std::string& name);
    // True when the file for `name` is there (whether or not it loads).
    static bool Exists(const std::string& name);
    // Plain white lit material, for renderers that name none.
    static const Material& Default();
    // Stable small id of a colour property name ("_Color" is kColorId); ids are shared by all
    // materials, so hot paths can look a property up once and use the id afterwards.
    static int PropertyId(std::string_view property);
    static std::string_view PropertyName(int id);

    const std::string& Name() const { return m_name; }
    ShaderKind Kind() const { return m_kind; }
    void SetKind(ShaderKind kind);
    bool IsTransparent() const { return m_kind == ShaderKind::Transparent || m_kind == ShaderKind::Additive; }
    bool IsLit() const { return m_kind == ShaderKind::Lit || m_kind == ShaderKind::Transparent; }
    bool ZWrite() const { return m_zWrite; }
    void SetZWrite(bool on);
    bool DoubleSided() const { return m_doubleSided; }
    void SetDoubleSided(bool on);
    const TextureImage* Texture() const { return m_texture; }
    void SetTexture(const TextureImage* texture);

    // Named colours. SetColor adds the property when the material lacks it (false and an error
    // logged when all kMaxColors are in use); GetColor of a missing property is white.
    bool SetColor(std::string_view property, const Color& value);
    bool SetColorById(int propertyId, const Color& value);
    Color GetColor(std::string_view property) const;
    Color GetColorById(int propertyId) const;
    bool HasColor(std::string_view property) const;
    bool FindColor(std::string_view property, Color& value) const;
    int ColorCount() const { return m_colorCount; }

    // What the shaders multiply by: "_Color" x "_TintColor".
    Color MainColor() const;
    // Bumped on every change (tests, caches).
    uint32_t Version() const { return m_version; }

    // Becomes a copy of `other` (keeps no link to it). Used for renderer instances.
    void CopyFrom(const Material& other);

private:
    struct ColorProperty {
        int id = -1;
        Color value = Color::White();
    };
    int FindSlot(int propertyId) const;

    std::string m_name;
    ShaderKind m_kind = ShaderKind::Lit;
    bool m_zWrite = true;
    bool m_doubleSided = false;
    const TextureImage* m_texture = nullptr;
    std::array<ColorProperty, kMaxColors> m_colors{ColorProperty{kColorId, Color::White()},
                                                   ColorProperty{kTintColorId, Color::White()}};
    int m_colorCount = 2;
    uint32_t m_version = 1;
};

template <>
struct ResourceTraits<Material> {
    static constexpr bool kIsResource = true;
    static constexpr const char* kScheme = "material";
    static const Material* Load(const std::string& name) { return Material::Load(name); }
    static bool Exists(const std::string& name) { return Material::Exists(name); }
};

}  // namespace ry
