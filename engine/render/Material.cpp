/*
 * Turns material files into shared, cached materials and stores each material's colours in a small
 * fixed array. Loading checks the name, looks in the cache, parses the JSON and fills a fresh
 * material through its own setters; the result is cached whether it worked or not. Colour names
 * become ids through one table common to all materials, and a material searches its slots by id.
 * Setters raise the version, so a holder can notice a change by comparing numbers.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/content/JsonRead.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/render/TextureImage.h"

namespace ry {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxPropertyNames = 64;

// A name's position is its id, so the two seeded names must stay first and in this order to match
// kColorId and kTintColorId. Names are only appended, which keeps ids already handed out valid.
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names = {"_Color", "_TintColor"};
    return names;
}

// The map owns the materials through pointers, so the raw pointers given out by Load stay good as
// entries are added; no entry is removed or replaced here.
struct MaterialCache {
    std::map<std::string, std::unique_ptr<Material>> materials;  // by file; null = broken (logged once)
};
MaterialCache& Cache() {
    static MaterialCache cache;
    return cache;
}

bool ReadColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return false;
    // Starting from ones makes alpha optional: [1, 0, 0] gives (1, 0, 0, 1). The result is written
    // only after every number has been read, so a failure leaves `out` as it was.
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < j.size(); ++i)
        if (JsonRead::Float(j[i], f[i]) != JsonRead::Number::Ok)
            return false;
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

// Builds a material from its file; false with a reason on the first problem.
bool ParseMaterial(const Json& j, Material& m, std::string& error) {
    if (!j.is_object()) {
        error = "a material must be a record {...}";
        return false;
    }
    // Lets an explicit "zWrite": true survive on an Additive material. The default is applied
    // after the loop, when both keys have been seen, so their order does not matter.
    bool zWriteGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "shader") {
            int value = 0;
            if (!v.is_string() || !EnumTraits<ShaderKind>::Info().ValueOf(v.get<std::string>(), value)) {
                error = "\"shader\" must be one of Lit, Unlit, Transparent, Additive";
                return false;
            }
            m.SetKind(static_cast<ShaderKind>(value));
        } else if (key == "colors") {
            if (!v.is_object()) {
                error = "\"colors\" must be a record of named colours {\"_Color\": [r, g, b, a]}";
                return false;
            }
            for (auto c = v.begin(); c != v.end(); ++c) {
                Color color;
                if (!ReadColor(c.value(), color)) {
                    error = "colour '" + c.key() + "': expected [r, g, b, a]";
                    return false;
                }
                if (!m.SetColor(c.key(), color)) {
                    error = "colour '" + c.key() + "': too many colour properties";
                    return false;
                }
            }
        } else if (key == "texture") {
            if (!v.is_string()) {
                error = "\"texture\" must be a content path such as \"materials/blood.png\"";
                return false;
            }
            const std::string path = v.get<std::string>();
            if (!Resources::IsSafePath(path)) {
                error = "bad texture path '" + path + "'";
                return false;
            }
            const TextureImage* texture = TextureImage::Load(path);
            if (!texture) {
                error = "cannot load the texture '" + path + "'";
                return false;
            }
            m.SetTexture(texture);
        } else if (key == "zWrite" || key == "doubleSided") {
            if (!v.is_boolean()) {
                error = "\"" + key + "\" must be true or false";
                return false;
            }
            if (key == "zWrite") {
                m.SetZWrite(v.get<bool>());
                zWriteGiven = true;
            } else {
                m.SetDoubleSided(v.get<bool>());
            }
        } else {
            // Refusing unknown keys makes a misspelt one an error with a name instead of a setting
            // that silently has no effect.
            error = "unknown key '" + key + "'";
            return false;
        }
    }
    // Glows add light; they must not hide what lies behind them.
    if (!zWriteGiven && m.Kind() == ShaderKind::Additive)
        m.SetZWrite(false);
    return true;
}

}  // namespace

// SetKind does not repeat this default: a material switched to Additive later keeps its depth
// writing. That is why ParseMaterial, whose material starts as Lit, applies it again.
Material::Material(std::string name, ShaderKind kind) : m_name(std::move(name)), m_kind(kind) {
    if (kind == ShaderKind::Additive)
        m_zWrite = false;
}

const Material* Material::Load(const std::string& name) {
    if (!Resources::IsSafePath(name)) {
        Log::Error("RENDER: bad material name '" + name + "'");
        return nullptr;
    }
    const std::string file = Resources::PathInContent("materials/" + name + ".json");
    MaterialCache& cache = Cache();
    // A null entry counts as a hit, so a material that failed before returns null without another
    // read or log line.
    if (auto it = cache.materials.find(file); it != cache.materials.end())
        return it->second.get();

    Json j;
    std::string parseError;
    bool missing = false;
    if (!JsonRead::File(file, j, parseError, &missing)) {
        if (missing)
            Log::Error("RENDER: missing material '" + name + "' (" + file + ")");
        else
            Log::Error("RENDER: broken material '" + name + "': " + file + ": " + parseError);
        // Missing files are remembered too, so a file added after the first attempt is not picked
        // up while this cache lives.
        cache.materials.emplace(file, nullptr);
        return nullptr;
    }
    auto material = std::make_unique<Material>(name);
    std::string error;
    // The setters may already have changed part of the material when parsing fails; it is dropped
    // here, so callers never see it half filled.
    if (!ParseMaterial(j, *material, error)) {
        Log::Error("RENDER: broken material '" + name + "': " + file + ": " + JsonRead::Printable(error, 400));
        cache.materials.emplace(file, nullptr);
        return nullptr;
    }
    const Material* raw = material.get();
    cache.materials.emplace(file, std::move(material));
    return raw;
}

bool Material::Exists(const std::string& name) {
    return Resources::IsSafePath(name) && RegularFile::Exists(Resources::PathInContent("materials/" + name + ".json"));
}

const Material& Material::Default() {
    static const Material material("Default", ShaderKind::Lit);
    return material;
}

// Looking up an unknown name also registers it: the first new one gets id 2, after the two seeded
// names. An empty name, or a new one once the table holds kMaxPropertyNames, gives -1; known names
// still resolve then.
int Material::PropertyId(std::string_view property) {
    std::vector<std::string>& names = PropertyNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == property)
            return static_cast<int>(i);
    if (property.empty() || names.size() >= kMaxPropertyNames)
        return -1;
    names.emplace_back(property);
    return static_cast<int>(names.size() - 1);
}

// The view points into the table's own string, so use it before another name is registered, which
// may move the strings.
std::string_view Material::PropertyName(int id) {
    const std::vector<std::string>& names = PropertyNames();
    if (id < 0 || id >= static_cast<int>(names.size()))
        return {};
    return names[static_cast<size_t>(id)];
}

void Material::SetKind(ShaderKind kind) {
    m_kind = kind;
    ++m_version;
}

void Material::SetZWrite(bool on) {
    m_zWrite = on;
    ++m_version;
}

void Material::SetDoubleSided(bool on) {
    m_doubleSided = on;
    ++m_version;
}

void Material::SetTexture(const TextureImage* texture) {
    m_texture = texture;
    ++m_version;
}

int Material::FindSlot(int propertyId) const {
    // Unused slots carry id -1, so the search must stop at the count; otherwise looking for -1
    // would find one of them.
    for (int i = 0; i < m_colorCount; ++i)
        if (m_colors[static_cast<size_t>(i)].id == propertyId)
            return i;
    return -1;
}

bool Material::SetColorById(int propertyId, const Color& value) {
    if (propertyId < 0)
        return false;
    int slot = FindSlot(propertyId);
    if (slot < 0) {
        // Only a new property can run out of room; a colour already held can still be changed when
        // all slots are taken. Two slots are in use from the start, leaving six.
        if (m_colorCount >= kMaxColors) {
            Log::Error("RENDER: material '" + m_name + "' has no room for the colour '" +
                       std::string(PropertyName(propertyId)) + "'");
            return false;
        }
        slot = m_colorCount++;
        m_colors[static_cast<size_t>(slot)].id = propertyId;
    }
    m_colors[static_cast<size_t>(slot)].value = value;
    ++m_version;
    return true;
}

bool Material::SetColor(std::string_view property, const Color& value) {
    const int id = PropertyId(property);
    if (id < 0) {
        Log::Error("RENDER: bad colour property name '" + std::string(property) + "'");
        return false;
    }
    return SetColorById(id, value);
}

Color Material::GetColorById(int propertyId) const {
    const int slot = FindSlot(propertyId);
    return slot < 0 ? Color::White() : m_colors[static_cast<size_t>(slot)].value;
}

// Compares names directly instead of calling PropertyId, so a mere question does not use up a
// place in the table. On a miss `value` stays untouched, which GetColor relies on to return white.
bool Material::FindColor(std::string_view property, Color& value) const {
    const std::vector<std::string>& names = PropertyNames();
    for (int i = 0; i < m_colorCount; ++i) {
        const ColorProperty& p = m_colors[static_cast<size_t>(i)];
        if (names[static_cast<size_t>(p.id)] == property) {
            value = p.value;
            return true;
        }
    }
    return false;
}

Color Material::GetColor(std::string_view property) const {
    Color c = Color::White();
    FindColor(property, c);
    return c;
}

bool Material::HasColor(std::string_view property) const {
    Color unused;
    return FindColor(property, unused);
}

Color Material::MainColor() const {
    const Color a = m_colors[0].value;  // "_Color" and "_TintColor" keep the first two slots
    const Color b = m_colors[1].value;
    // Multiplied per channel, alpha included: (1, 1, 1, 0.5) with (0.5, 1, 1, 0.5) gives (0.5, 1,
    // 1, 0.25).
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void Material::CopyFrom(const Material& other) {
    if (this == &other)
        return;
    m_name = other.m_name;
    m_kind = other.m_kind;
    m_zWrite = other.m_zWrite;
    m_doubleSided = other.m_doubleSided;
    m_texture = other.m_texture;
    m_colors = other.m_colors;
    m_colorCount = other.m_colorCount;
    // Counts on from this material's own version instead of taking the other's: at 5, copying from
    // one at 1 gives 6, so the change shows.
    ++m_version;
}

}  // namespace ry
