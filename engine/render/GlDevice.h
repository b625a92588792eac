// GlDevice: everything the renderer keeps on the GPU (OpenGL 3.3 core, or WebGL2 in the browser; see
// GlApi.h) and the
// draw calls of a frame. It lives inside a Window, whose context must be current.
//
// A frame is drawn into an off-screen picture (multisampled when asked), resolved into a plain
// one — which is what screenshots read, so a screenshot is exactly the last frame shown — and
// copied to the window. GL headers stay in the .cpp file; handles here are plain integers.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ry {

struct RenderFrame;
class OverlayBuilder;
class Mesh;
class TextureImage;
struct UiTexture;

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Compiles the shaders and makes the shared buffers; false with a reason.
    bool Init(int msaaSamples, std::string& error);

    // One frame: BeginFrame, DrawScene, DrawOverlay, EndFrame (then the window swaps).
    void BeginFrame(int drawableWidth, int drawableHeight, const float clearColor[4]);
    void DrawScene(const RenderFrame& frame);
    // The overlay in window pixels of a window `width` x `height` (the drawable may be larger on
    // HiDPI screens).
    void DrawOverlay(const OverlayBuilder& overlay, float width, float height);
    void EndFrame();

    // The last finished frame, rows top to bottom, 4 bytes a pixel; false before the first frame.
    bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    bool HasFrame() const { return m_hasFrame; }
    int DrawCallsLastFrame() const { return m_drawCalls; }
    int MsaaSamples() const { return m_samples; }

private:
    struct GpuMesh {
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ibo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        uint32_t texture = 0;
        uint32_t version = 0;
        int64_t lastUsedFrame = 0;
    };
    struct Program {
        uint32_t id = 0;
        int viewProj = -1;
        int color = -1;
        int lit = -1;
        int lightDir = -1;
        int lightColor = -1;
        int ambient = -1;
        int hasTexture = -1;
        int texture = -1;
        int screen = -1;
    };

    bool BuildProgram(const char* vs, const char* fs, Program& out, std::string& error);
    const GpuMesh& MeshOnGpu(const Mesh& mesh);
    uint32_t MaterialTexture(const TextureImage& image);
    uint32_t UiTextureOnGpu(const UiTexture& texture);
    void EnsureTargets(int width, int height);
    void DestroyTargets();
    void EnsureQuadIndices(size_t quads);
    void EvictUnusedUiTextures();

    bool m_ready = false;
    int m_samples = 0;
    Program m_meshProgram;
    Program m_particleProgram;
    Program m_overlayProgram;
    std::vector<GpuMesh> m_meshes;                              // by Mesh::Id
    std::unordered_map<uint32_t, uint32_t> m_materialTextures;  // TextureImage id -> texture
    std::unordered_map<uint32_t, GpuTexture> m_uiTextures;      // UiTexture id -> texture
    uint32_t m_whiteTexture = 0;

    uint32_t m_instanceVbo = 0;
    size_t m_instanceCapacity = 0;  // bytes
    uint32_t m_particleVao = 0;
    uint32_t m_particleVbo = 0;
    size_t m_particleCapacity = 0;
    uint32_t m_overlayVao = 0;
    uint32_t m_overlayVbo = 0;
    size_t m_overlayCapacity = 0;
    uint32_t m_quadIbo = 0;  // 0 1 2, 0 2 3 per quad, shared by particles and overlay
    size_t m_quadIboQuads = 0;

    // Off-screen pictures.
    int m_width = 0;
    int m_height = 0;
    uint32_t m_sceneFbo = 0;
    uint32_t m_sceneColor = 0;
    uint32_t m_sceneDepth = 0;
    uint32_t m_resolveFbo = 0;
    uint32_t m_resolveColor = 0;
    bool m_hasFrame = false;
    int m_drawCalls = 0;
    int64_t m_frame = 0;
};

}  // namespace ry
