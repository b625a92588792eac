// TextureImage: an RGBA image that a material draws with, loaded once from a PNG in the content
// folder and kept for the rest of the run (the GPU copy is made on first use).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ry {

class TextureImage {
public:
    // Loads content/<relativePath> (a PNG or any format stb_image reads); null and an error logged
    // when the file is missing or unreadable. The same path returns the same image.
    static const TextureImage* Load(const std::string& relativePath);
    // Decodes an image file anywhere (screenshots, tools) into RGBA rows top to bottom; false with
    // `error` set when it cannot.
    static bool ReadFile(const std::string& file, std::vector<uint8_t>& rgba, int& width, int& height,
                         std::string& error);

    const std::string& Path() const { return m_path; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Rgba() const { return m_rgba; }  // rows top to bottom
    uint32_t Id() const { return m_id; }                         // unique among texture images, from 1

    TextureImage(std::string path, int width, int height, std::vector<uint8_t> rgba);

private:
    std::string m_path;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
    uint32_t m_id = 0;
};

}  // namespace ry
