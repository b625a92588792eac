/*
 * Reads image files, decodes them to four bytes per pixel and keeps the results in one cache that
 * hands out plain pointers. Load checks the path, looks in the cache and calls ReadFile only on a
 * miss. ReadFile also works alone and leaves the cache untouched.
 */
#include "engine/render/TextureImage.h"

#include <stb_image.h>

#include <map>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace ry {
namespace {

constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr int kMaxSide = 8192;

// Entries are never removed, so a pointer from Load stays valid as long as this static cache
// lives.
struct ImageCache {
    std::map<std::string, std::unique_ptr<TextureImage>> images;  // by full file path; null = failed
    uint32_t nextId = 1;
};
ImageCache& Cache() {
    static ImageCache cache;
    return cache;
}

}  // namespace

// The id comes from the cache's counter, so an image built directly, outside Load, uses one up
// too.
TextureImage::TextureImage(std::string path, int width, int height, std::vector<uint8_t> rgba)
    : m_path(std::move(path)), m_width(width), m_height(height), m_rgba(std::move(rgba)), m_id(Cache().nextId++) {}

bool TextureImage::ReadFile(const std::string& file, std::vector<uint8_t>& rgba, int& width, int& height,
                            std::string& error) {
    std::string bytes;
    if (RegularFile::Read(file, kMaxFileBytes, bytes, error) != RegularFile::Status::Ok)
        return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int channels = 0;
    // A small file may claim a huge picture: look at the size before decoding.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) && (width > kMaxSide || height > kMaxSide)) {
        error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, at most " +
                std::to_string(kMaxSide) + " on a side";
        return false;
    }
    // The 4 forces RGBA whatever channels the file has; at the limit, 8192 x 8192 x 4 is
    // 268,435,456 bytes. A file whose size could not be probed also lands here, and the decoder
    // gives the reason.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable";
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

const TextureImage* TextureImage::Load(const std::string& relativePath) {
    if (!Resources::IsSafePath(relativePath)) {
        Log::Error("RENDER: bad texture path '" + relativePath + "'");
        return nullptr;
    }
    const std::string file = Resources::PathInContent(relativePath);
    ImageCache& c = Cache();
    if (auto it = c.images.find(file); it != c.images.end())
        return it->second.get();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!ReadFile(file, rgba, w, h, error)) {
        Log::Error("RENDER: cannot read the texture " + file + " (" + error + ")");
        // The null entry makes later calls return null without another read or log line, even if
        // the file has appeared since.
        c.images.emplace(file, nullptr);
        return nullptr;
    }
    auto image = std::make_unique<TextureImage>(relativePath, w, h, std::move(rgba));
    const TextureImage* raw = image.get();
    c.images.emplace(file, std::move(image));
    return raw;
}

}  // namespace ry
