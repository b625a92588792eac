/*
 * Draws finished frames with OpenGL into an off-screen picture and copies that to the window.
 * After Init, a frame runs BeginFrame, DrawScene, DrawOverlay, EndFrame; ReadLastFrame can then
 * fetch the picture until the targets are remade. Meshes and textures are uploaded on first use
 * and cached by id, while instances, particles and overlay vertices are streamed anew. Particles
 * and overlay share one index buffer of quads, which grows on demand. GL state carries over
 * between calls, so each stage sets what it needs and puts back depth writes and blending. The GL
 * context must be current throughout, including in the destructor.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureImage.h"
#include "engine/ui/UiDrawList.h"

namespace ry {
namespace {

constexpr int64_t kUiTextureIdleFrames = 600;  // a UI texture unused this long is freed

// The instance matrix arrives as four column vectors at locations 3 to 6 and the tint at 7, the
// layout that PointInstances describes. Normals use the inverse transpose, since the plain matrix
// would tilt them off the surface under uneven scale.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// uLightDir is the way the light travels, so it is negated to point towards the light. Back faces,
// visible on double-sided materials, flip their normal and are lit as if they were fronts.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = c;
}
)";

// Positions come in world space, already turned to face the camera by FrameBuilder, so no model
// matrix is applied.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The untextured dot measures distance from the quad's centre: full alpha up to 0.45 of the half
// width, then fading to nothing at 1.0, so the corners, at about 1.41, stay invisible.
const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uHasTexture == 1) {
        c *= texture(uTexture, vUv);
    } else {
        float r = length(vUv * 2.0 - 1.0);  // a soft round dot
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
    }
    fragColor = c;
}
)";

// Maps top-left-origin pixels to clip space and flips y: on an 800 x 600 screen, (0, 0) becomes
// (-1, 1) and (400, 300) becomes (0, 0).
const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kOverlayFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// On success the caller owns the shader. On failure it is already deleted, shader is 0 and error
// carries the driver's log, cut to fit the buffer.
bool Compile(GLenum type, const char* source, GLuint& shader, std::string& error) {
    shader = glCreateShader(type);
    const std::string text = ShaderSourceForPlatform(source);
    const char* platformSource = text.c_str();
    glShaderSource(shader, 1, &platformSource, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return true;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    shader = 0;
    return false;
}

void SetBlend(const Material& m) {
    switch (m.Kind()) {
        case ShaderKind::Lit:
        case ShaderKind::Unlit:
            glDisable(GL_BLEND);
            break;
        case ShaderKind::Transparent:
            glEnable(GL_BLEND);
            // The picture keeps alpha 1 where it was 1, so screenshots stay opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case ShaderKind::Additive:
            glEnable(GL_BLEND);
            // Adds light in proportion to source alpha and leaves the picture's own alpha
            // untouched. Because the result is a plain sum, overlapping additive quads look the
            // same in either order, apart from clamping.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Replaces the buffer's contents and grows its storage at least twofold when it is too small: a
// capacity of 1000 bytes asked for 1100 becomes 2000. The capacity never shrinks, which avoids a
// new size on each busier frame. The buffer stays bound to GL_ARRAY_BUFFER.
void UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity)
        capacity = std::max(bytes, capacity * 2);
    // Fresh storage each frame (orphaning), so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Aims the five per-instance vectors of the bound vertex array (four matrix columns, then the
// tint) at instance first. Moving the pointers stands in for a base-instance draw, which neither
// OpenGL 3.3 core nor ES 3.0 has. At 80 bytes an instance, first = 10 starts the matrix at byte
// 800 and the tint at 864.
void PointInstances(GLuint instanceVbo, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = static_cast<size_t>(first) * sizeof(DrawInstance);
    for (int i = 0; i < 5; ++i) {
        const size_t offset = base + static_cast<size_t>(i) * sizeof(Vector4);
        glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(offset));
    }
}

}  // namespace

GlDevice::GlDevice() = default;

// Makes no GL calls unless Init succeeded, so a device that was never set up can be destroyed
// without a context.
GlDevice::~GlDevice() {
    if (!m_ready)
        return;
    DestroyTargets();
    for (const GpuMesh& m : m_meshes) {
        if (m.vao)
            glDeleteVertexArrays(1, &m.vao);
        if (m.vbo)
            glDeleteBuffers(1, &m.vbo);
        if (m.ibo)
            glDeleteBuffers(1, &m.ibo);
    }
    for (const auto& [id, tex] : m_materialTextures)
        glDeleteTextures(1, &tex);
    for (const auto& [id, tex] : m_uiTextures)
        glDeleteTextures(1, &tex.texture);
    glDeleteTextures(1, &m_whiteTexture);
    const GLuint buffers[] = {m_instanceVbo, m_particleVbo, m_overlayVbo, m_quadIbo};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {m_particleVao, m_overlayVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(m_meshProgram.id);
    glDeleteProgram(m_particleProgram.id);
    glDeleteProgram(m_overlayProgram.id);
}

// Fills one Program layout for all three shader pairs. A uniform that a pair lacks gets location
// -1, which glUniform calls ignore. On failure out is left as it was; on success the new program
// stays in use.
bool GlDevice::BuildProgram(const char* vs, const char* fs, Program& out, std::string& error) {
    GLuint v = 0, f = 0;
    if (!Compile(GL_VERTEX_SHADER, vs, v, error))
        return false;
    if (!Compile(GL_FRAGMENT_SHADER, fs, f, error)) {
        glDeleteShader(v);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program keeps its attached shaders alive; marking them now means they go away
    // together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    out.id = p;
    out.viewProj = glGetUniformLocation(p, "uViewProj");
    out.color = glGetUniformLocation(p, "uColor");
    out.lit = glGetUniformLocation(p, "uLit");
    out.lightDir = glGetUniformLocation(p, "uLightDir");
    out.lightColor = glGetUniformLocation(p, "uLightColor");
    out.ambient = glGetUniformLocation(p, "uAmbient");
    out.hasTexture = glGetUniformLocation(p, "uHasTexture");
    out.texture = glGetUniformLocation(p, "uTexture");
    out.screen = glGetUniformLocation(p, "uScreen");
    // glUniform1i acts on the program in use, so it must be selected first. The samplers stay on
    // unit 0, the one unit the drawing code binds textures to.
    glUseProgram(p);
    if (out.texture >= 0)
        glUniform1i(out.texture, 0);
    return true;
}

// Builds the programs, the shared buffers and the vertex arrays, and sets m_ready only at the very
// end. A repeated call after success returns true and ignores msaaSamples.
bool GlDevice::Init(int msaaSamples, std::string& error) {
    if (m_ready)
        return true;
    if (!BuildProgram(kMeshVs, kMeshFs, m_meshProgram, error))
        return false;
    if (!BuildProgram(kParticleVs, kParticleFs, m_particleProgram, error))
        return false;
    if (!BuildProgram(kOverlayVs, kOverlayFs, m_overlayProgram, error))
        return false;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limits the request to what the driver offers. One sample smooths nothing, so it counts as
    // off: a request of 8 with a limit of 4 gives 4, and a request of 1 gives 0.
    m_samples = std::clamp(msaaSamples, 0, static_cast<int>(maxSamples));
    if (m_samples == 1)
        m_samples = 0;

    // Bound wherever there is no texture: multiplying by white changes nothing, so the mesh and
    // overlay shaders need no untextured variant.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &m_instanceVbo);
    glGenBuffers(1, &m_particleVbo);
    glGenBuffers(1, &m_overlayVbo);
    glGenBuffers(1, &m_quadIbo);

    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);  // its first binding: an index buffer for good
    // Must come after the particle vertex array exists and has the index buffer attached, because
    // the indices are filled through that array.
    EnsureQuadIndices(1024);

    glGenVertexArrays(1, &m_overlayVao);
    glBindVertexArray(m_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    // The index binding is part of the vertex array's state, so both quad arrays refer to the same
    // buffer and see its new contents whenever it grows.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
    glBindVertexArray(0);

    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while setting up";
        return false;
    }
    m_ready = true;
    return true;
}

// Makes sure the shared index buffer covers at least this many quads. It grows by doubling and
// rewrites the whole buffer: from 1024 quads, a need for 3000 tries 2048 and settles on 4096.
void GlDevice::EnsureQuadIndices(size_t quads) {
    if (quads <= m_quadIboQuads)
        return;
    size_t n = std::max<size_t>(m_quadIboQuads * 2, 1024);
    while (n < quads)
        n *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(n * 6);
    for (uint32_t q = 0; q < n; ++q) {
        const uint32_t b = q * 4;
        // Two triangles over four corners: quad 1 has b = 4 and gives 4, 5, 6 and 4, 6, 7. Whoever
        // writes the vertices must list the corners around the edge in that order.
        for (uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3})
            indices.push_back(i);
    }
    // Filled through the particle VAO, whose index binding is this buffer, so no VAO's binding
    // changes. (WebGL2 refuses an index buffer ever bound to another target, such as a copy target.)
    GLint boundVao = 0;
    // May be called while another vertex array is bound, so the caller's binding is saved here and
    // put back after the fill.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVao);
    glBindVertexArray(m_particleVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(static_cast<GLuint>(boundVao));
    m_quadIboQuads = n;
}

// Uploads a mesh the first time it is drawn and afterwards returns the entry stored at its id, so
// later changes to the same Mesh's vertices do not reach the GPU. Use the reference before the
// next call, which may resize m_meshes and move its entries.
const GlDevice::GpuMesh& GlDevice::MeshOnGpu(const Mesh& mesh) {
    if (mesh.Id() >= m_meshes.size())
        m_meshes.resize(mesh.Id() + 1);
    GpuMesh& g = m_meshes[mesh.Id()];
    if (g.vao)
        return g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // From here on the attributes come from the shared instance buffer instead of the mesh's own.
    // A divisor of 1 advances them once per instance rather than once per vertex.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    PointInstances(m_instanceVbo, 0);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.Indices().size());
    return g;
}

// Uploads an image once per id and keeps it until the device is destroyed; unlike UI textures,
// these have no version check and no eviction. Repeat wrapping lets uv values outside 0 to 1 tile
// the picture.
uint32_t GlDevice::MaterialTexture(const TextureImage& image) {
    if (auto it = m_materialTextures.find(image.Id()); it != m_materialTextures.end())
        return it->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Rgba().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    m_materialTextures.emplace(image.Id(), tex);
    return tex;
}

// Returns the GL texture for a UI picture, uploading again when its version changes. A call also
// marks the texture as used in this frame, which is what holds off EvictUnusedUiTextures.
uint32_t GlDevice::UiTextureOnGpu(const UiTexture& t) {
    GpuTexture& g = m_uiTextures[t.id];
    g.lastUsedFrame = m_frame;
    if (g.texture && g.version == t.version)
        return g.texture;
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned numbers. A 16 x 8 picture must bring 512 bytes.
    const size_t expected = static_cast<size_t>(std::max(t.width, 0)) * static_cast<size_t>(std::max(t.height, 0)) * 4;
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() != expected) {
        if (g.version != t.version)
            Log::Error("RENDER: UI texture " + std::to_string(t.id) + " has " + std::to_string(t.rgba.size()) +
                       " bytes for " + std::to_string(t.width) + " x " + std::to_string(t.height) +
                       " pixels; drawn plain");
        // Remembering the bad version keeps the same message from being logged again each frame.
        // The last good picture stays on screen if there was one, else plain white.
        g.version = t.version;
        return g.texture ? g.texture : m_whiteTexture;
    }
    if (!g.texture)
        glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t.version;
    return g.texture;
}

void GlDevice::EvictUnusedUiTextures() {
    for (auto it = m_uiTextures.begin(); it != m_uiTextures.end();) {
        // erase returns the next valid iterator, so the loop advances by hand only when it keeps
        // an entry.
        if (m_frame - it->second.lastUsedFrame > kUiTextureIdleFrames) {
            if (it->second.texture)
                glDeleteTextures(1, &it->second.texture);
            it = m_uiTextures.erase(it);
        } else {
            ++it;
        }
    }
}

// Also runs before any target exists: GL ignores the name 0 when deleting. Clearing m_hasFrame
// stops ReadLastFrame from reading a picture that is gone.
void GlDevice::DestroyTargets() {
    if (m_sceneFbo)
        glDeleteFramebuffers(1, &m_sceneFbo);
    if (m_resolveFbo)
        glDeleteFramebuffers(1, &m_resolveFbo);
    const GLuint rbos[] = {m_sceneColor, m_sceneDepth, m_resolveColor};
    glDeleteRenderbuffers(3, rbos);
    m_sceneFbo = m_resolveFbo = m_sceneColor = m_sceneDepth = m_resolveColor = 0;
    m_width = m_height = 0;
    m_hasFrame = false;
}

// Remakes the off-screen targets when the drawable size changes and does nothing otherwise. The
// scene is drawn into the first framebuffer, which may be multisampled; the second holds its
// single-sample copy.
void GlDevice::EnsureTargets(int width, int height) {
    if (width == m_width && height == m_height && m_sceneFbo)
        return;
    DestroyTargets();
    m_width = width;
    m_height = height;
    // The second round runs only if multisampling was refused in the first. m_samples then stays
    // 0, so later resizes do not try it again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        glGenRenderbuffers(1, &m_sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &m_sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_sceneDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &m_sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            break;
        if (m_samples == 0)
            break;
        // Multisampling refused at this size: draw without it.
        Log::Error("RENDER: " + std::to_string(m_samples) + "x multisampling is not available; drawing without it");
        m_samples = 0;
        glDeleteFramebuffers(1, &m_sceneFbo);
        const GLuint rbos[] = {m_sceneColor, m_sceneDepth};
        glDeleteRenderbuffers(2, rbos);
        m_sceneFbo = m_sceneColor = m_sceneDepth = 0;
    }
    // glReadPixels cannot read a multisampled framebuffer, so screenshots are taken from this
    // single-sample picture.
    glGenRenderbuffers(1, &m_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RENDER: the screenshot picture cannot be made at " + std::to_string(width) + " x " +
                   std::to_string(height));
}

// Starts a frame: counts it, sizes the targets, and clears colour and depth. Must precede
// DrawScene and DrawOverlay, which draw into whatever framebuffer and viewport are set here.
void GlDevice::BeginFrame(int drawableWidth, int drawableHeight, const float clearColor[4]) {
    ++m_frame;
    m_drawCalls = 0;
    // A minimised window can report a size of 0, for which no framebuffer would be complete, so at
    // least one pixel is used.
    EnsureTargets(std::max(drawableWidth, 1), std::max(drawableHeight, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
    glViewport(0, 0, m_width, m_height);
    // glClear obeys the scissor box and the write masks, so state left by earlier drawing would
    // otherwise leave parts of the old picture or its depth behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Sweeps every 120 frames rather than each frame. A texture last used in frame 5 is 595 frames
    // idle at frame 600 and stays; at frame 720 it is 715 idle and goes.
    if (m_frame % 120 == 0)
        EvictUnusedUiTextures();
}

// Replays the batches in the order FrameBuilder sorted them. Everything is uploaded before the
// first draw, so a batch needs only its first and count to find its data.
void GlDevice::DrawScene(const RenderFrame& frame) {
    if (!frame.hasCamera || frame.batches.empty())
        return;
    UploadStream(m_instanceVbo, m_instanceCapacity, frame.instances.data(),
                 frame.instances.size() * sizeof(DrawInstance));
    if (!frame.particleVertices.empty()) {
        UploadStream(m_particleVbo, m_particleCapacity, frame.particleVertices.data(),
                     frame.particleVertices.size() * sizeof(ParticleVertex));
        EnsureQuadIndices(frame.particleVertices.size() / 4);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise as the camera sees their outside (left-handed frame).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    const float* vp = &frame.viewProjection[0][0];
    // Uniform values belong to a program, so both need the matrix each frame; the light goes to
    // the mesh program alone.
    for (const Program* p : {&m_meshProgram, &m_particleProgram}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, vp);
    }
    glUseProgram(m_meshProgram.id);
    glUniform3f(m_meshProgram.lightDir, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
    glUniform3f(m_meshProgram.lightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(m_meshProgram.ambient, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);

    // Tracks the program in use so that a run of batches of one type does not select it again.
    GLuint current = m_meshProgram.id;
    for (const DrawBatch& b : frame.batches) {
        const Material& m = b.material ? *b.material : Material::Default();
        SetBlend(m);
        // Set per batch from the material: a see-through surface that wrote depth would hide what
        // is drawn later behind it.
        glDepthMask(m.ZWrite() ? GL_TRUE : GL_FALSE);
        const GLuint texture = m.Texture() ? MaterialTexture(*m.Texture()) : m_whiteTexture;
        glBindTexture(GL_TEXTURE_2D, texture);
        const Color c = m.MainColor();
        if (b.type == DrawBatch::Type::Meshes) {
            if (!b.mesh || b.count == 0)
                continue;
            if (current != m_meshProgram.id)
                glUseProgram(current = m_meshProgram.id);
            if (m.DoubleSided())
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glUniform4f(m_meshProgram.color, c.r, c.g, c.b, c.a);
            glUniform1i(m_meshProgram.lit, m.IsLit() ? 1 : 0);
            const GpuMesh& g = MeshOnGpu(*b.mesh);
            glBindVertexArray(g.vao);
            // Needs the mesh's vertex array bound, since the pointers are stored in it; a mesh
            // drawn by several batches is aimed afresh for each.
            PointInstances(m_instanceVbo, b.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
        } else {
            if (b.count == 0)
                continue;
            if (current != m_particleProgram.id)
                glUseProgram(current = m_particleProgram.id);
            // The quads face the camera, but their corner order is not the clockwise one that
            // meshes use, so culling would remove them.
            glDisable(GL_CULL_FACE);
            glUniform4f(m_particleProgram.color, c.r, c.g, c.b, c.a);
            glUniform1i(m_particleProgram.hasTexture, m.Texture() ? 1 : 0);
            glBindVertexArray(m_particleVao);
            // The offset is in bytes: first = 10 skips 60 indices, or 240 bytes. The index values
            // there already begin at vertex 40, so the vertex pointers stay put.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(uint32_t)));
        }
        ++m_drawCalls;
    }
    // Unbinding keeps later index-buffer bindings from altering a mesh's vertex array. Depth
    // writes must be on again for the next depth clear to work.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the 2D layer over the scene. Width and height are the extent of the overlay's own
// coordinates, not the drawable's pixels: the shader stretches that extent over the whole
// viewport.
void GlDevice::DrawOverlay(const OverlayBuilder& overlay, float width, float height) {
    if (overlay.Batches().empty() || width <= 0.0f || height <= 0.0f)
        return;
    UploadStream(m_overlayVbo, m_overlayCapacity, overlay.Vertices().data(),
                 overlay.Vertices().size() * sizeof(OverlayVertex));
    EnsureQuadIndices(overlay.Vertices().size() / 4);
    // With no depth test, batch order alone decides what covers what: later batches paint over
    // earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_overlayProgram.id);
    glUniform2f(m_overlayProgram.screen, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_overlayVao);
    for (const OverlayBatch& b : overlay.Batches()) {
        // A first use or a new version uploads here, between draws. The upload binds the same
        // texture unit and leaves the vertex array alone, so the loop's state holds.
        glBindTexture(GL_TEXTURE_2D, b.texture ? UiTextureOnGpu(*b.texture) : m_whiteTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++m_drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Copies the picture twice: from the scene into the single-sample target, which averages the
// samples, then from there to the window. A multisampled source needs equal rectangles in its
// blit, so both copies keep the size unchanged. The default framebuffer is left bound.
void GlDevice::EndFrame() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_hasFrame = true;
}

// Copies the last finished frame out as tightly packed RGBA, top row first. Returns false before
// the first EndFrame and after a resize until the next one. It waits for the GPU to finish, so it
// suits screenshots rather than per-frame use.
bool GlDevice::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_hasFrame || !m_resolveFbo)
        return false;
    width = m_width;
    height = m_height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom to top; pictures run top to bottom.
    rgba.resize(bottomUp.size());
    // With a height of 600, output row 0 comes from GL row 599 and output row 599 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    // The size and rgba are already filled in at this point, so callers must go by the return
    // value and not by whether the outputs changed.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace ry
