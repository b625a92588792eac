/*
 * Turns PNG files, with their optional border files, into sprites held in one cache for the whole
 * program. Load checks the name, looks in the cache, reads the file under a size cap, checks the
 * dimensions, decodes, reads the border and only then stores the sprite. A picture that fails is
 * remembered, so later calls return null without reading or logging again, while a bad border
 * costs only the border. Create and SolidColor bypass the cache and hand ownership to the caller.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/content/JsonRead.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/ui/UiTextureId.h"

namespace ry {
namespace {

// 64 MiB is 67,108,864 bytes, which also keeps the file size within the int that stb_image takes.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;
// Bounds the decoded size as well: 8192 x 8192 x 4 bytes is 256 MiB.
constexpr int kMaxSide = 8192;

// Each sprite has its own heap allocation and no entry is ever removed, so the plain pointers Load
// hands out stay valid as the map grows.
struct SpriteCache {
    std::unordered_map<std::string, std::unique_ptr<Sprite>> loaded;  // by file path
    std::set<std::string> failed;                                     // logged once
};

// Built on first use, so a Load during static initialisation still finds a constructed cache.
SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// Reads the optional border side file; false (with a message) when it exists but is malformed.
bool ReadBorder(const std::string& file, Vector4& border, std::string& problem) {
    nlohmann::json j;
    bool missing = false;
    // An absent file gives true although `problem` has been filled; Load reads `problem` only
    // after false.
    if (!JsonRead::File(file, j, problem, &missing)) {
        problem = "'" + file + "': " + problem;
        return missing;  // no side file: no border
    }
    if (!j.is_object()) {
        problem = "'" + file + "' is not a JSON record";
        return false;
    }
    // Refusing unknown keys turns a misspelt "border" into an error instead of a border that
    // silently goes missing.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "border") {
            problem = "'" + file + "': unknown key '" + JsonRead::Printable(it.key()) + "'";
            return false;
        }
    if (auto it = j.find("border"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) {
            problem = "'" + file + "': border must be [left, bottom, right, top]";
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const auto& v = (*it)[static_cast<size_t>(i)];
            float value = 0.0f;
            // Values ahead of a bad one are already in `border` by now, which is why Load zeroes
            // it again after a failure.
            if (JsonRead::Float(v, value) != JsonRead::Number::Ok || value < 0.0f) {
                problem = "'" + file + "': border values must be numbers >= 0";
                return false;
            }
            border[i] = value;
        }
    }
    return true;
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, Vector4 border)
    : m_name(std::move(name)), m_border(border) {
    m_texture.id = NewUiTextureId();
    m_texture.version = 1;
    m_texture.width = std::max(width, 0);
    m_texture.height = std::max(height, 0);
    m_texture.rgba = std::move(rgba);
    // Makes the buffer match the dimensions exactly: a 2 x 2 picture given 10 bytes gets 6 zero
    // bytes appended, and surplus bytes are cut off.
    m_texture.rgba.resize(static_cast<size_t>(m_texture.width) * static_cast<size_t>(m_texture.height) * 4u, 0);
}

const Sprite* Sprite::Load(const std::string& name) {
    SpriteCache& cache = Cache();
    if (!Resources::IsSafePath(name)) {
        // The prefix keeps rejected names apart from the file paths in the same set. insert
        // reports true only the first time, which limits the error to one.
        if (cache.failed.insert("name:" + name).second)
            Log::Error("UI: bad sprite name '" + name + "'");
        return nullptr;
    }
    const std::string file = Resources::PathInContent("sprites/" + name + ".png");
    if (auto it = cache.loaded.find(file); it != cache.loaded.end())
        return it->second.get();
    if (cache.failed.count(file))
        return nullptr;

    std::string bytes;
    std::string reason;
    const RegularFile::Status status = RegularFile::Read(file, kMaxFileBytes, bytes, reason);
    if (status != RegularFile::Status::Ok) {
        cache.failed.insert(file);
        Log::Error("UI: cannot load sprite '" + name + "' (" + file + "): the file " + reason);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // Only the header is parsed here, so an oversized picture is refused before memory is spent on
    // its pixels. If the header cannot be read, the decode below fails and supplies the reason.
    if (stbi_info_from_memory(data, size, &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
        cache.failed.insert(file);
        Log::Error("UI: cannot load sprite '" + name + "' (" + file + "): the picture is " + std::to_string(w) + " x " +
                   std::to_string(h) + " pixels, at most " + std::to_string(kMaxSide) + " on a side");
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        cache.failed.insert(file);
        const char* why = stbi_failure_reason();
        Log::Error("UI: cannot load sprite '" + name + "' (" + file + "): " + (why ? why : "unknown error"));
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(pixels);

    Vector4 border(0.0f);
    std::string problem;
    const std::string side = Resources::PathInContent("sprites/" + name + ".json");
    if (!ReadBorder(side, border, problem)) {
        Log::Error("UI: sprite '" + name + "': " + problem + "; drawn without a border");
        border = Vector4(0.0f);
    }
    // Opposite borders may meet but not overlap: on a picture 32 wide, left 20 and right 12 pass,
    // while left 20 and right 16 drop the whole border.
    if (border.x + border.z > static_cast<float>(w) || border.y + border.w > static_cast<float>(h)) {
        Log::Error("UI: sprite '" + name + "': border is wider than the picture; drawn without a border");
        border = Vector4(0.0f);
    }
    auto sprite = std::make_unique<Sprite>(name, w, h, std::move(rgba), border);
    // Taken before the move, which leaves `sprite` null.
    const Sprite* raw = sprite.get();
    cache.loaded.emplace(file, std::move(sprite));
    return raw;
}

bool Sprite::Exists(const std::string& name) {
    return Resources::IsSafePath(name) && RegularFile::Exists(Resources::PathInContent("sprites/" + name + ".png"));
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                       Vector4 border) {
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(rgba), border);
}

std::shared_ptr<Sprite> Sprite::SolidColor(const Color& color) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 stays at 255.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::vector<uint8_t> px = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    return Create("solid", 1, 1, std::move(px));
}

}  // namespace ry
