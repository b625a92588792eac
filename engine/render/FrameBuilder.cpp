/*
 * Sorts one frame's visible things into draw batches that the device can replay in order. Build
 * sets the lighting first, with or without a camera, then takes the registered renderers through
 * fade and frustum tests into m_items, adds the particle systems, sorts, and walks the result once
 * to fill the instance, vertex and batch arrays. The camera's right and up axes are stored before
 * that walk because AddParticleQuads turns its quads with them. Materials and meshes are held by
 * pointer, so they must outlive the use of the frame.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace ry {
namespace {

constexpr float kFadedOut = 1.0f / 512.0f;  // alpha below which a transparent thing adds nothing

struct Frustum {
    Vector4 planes[6];
    // Reads the six planes out of a view-projection matrix: a point is inside when x, y and z lie
    // between -w and w in clip space, and each limit becomes one sum or difference of matrix rows.
    // glm stores columns first, so a row gathers the same component from four columns. Normals
    // point inward.
    void From(const Matrix4& m) {
        const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = row3 + row0;
        planes[1] = row3 - row0;
        planes[2] = row3 + row1;
        planes[3] = row3 - row1;
        planes[4] = row3 + row2;
        planes[5] = row3 - row2;
        for (Vector4& p : planes) {
            // Outside compares plane distances with a world-space radius, so the normals need unit
            // length; a degenerate plane is left unscaled.
            const float len = glm::length(Vector3(p));
            if (len > 1e-8f)
                p /= len;
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane. One near a corner of the view
    // may pass without being visible, which costs a draw but loses nothing.
    bool Outside(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius)
                return true;
        return false;
    }
};

// Length of the longest basis column, so a bounding radius multiplied by it still covers an
// unevenly scaled, unsheared mesh: scales 1, 2 and 3 give 3. Comparing squares needs just one
// root.
float MaxScale(const Matrix4& m) {
    const float sx = glm::dot(Vector3(m[0]), Vector3(m[0]));
    const float sy = glm::dot(Vector3(m[1]), Vector3(m[1]));
    const float sz = glm::dot(Vector3(m[2]), Vector3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

bool SameBatch(const DrawBatch& b, const DrawItem& item) {
    if (item.particles)
        return false;  // each particle system is its own draw
    return b.type == DrawBatch::Type::Meshes && b.material == item.material && b.mesh == item.mesh &&
           b.transparent == item.transparent;
}

}  // namespace

void FrameBuilder::Build(const RenderRegistry& registry, const Camera* camera, float aspect, RenderFrame& out) {
    out.Clear();
    m_items.clear();

    if (const Light* light = registry.MainLight()) {
        out.lightDirection = light->Direction();
        out.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity,
                               light->color.b * light->intensity, 1.0f);
        out.ambientColor = light->ambientColor;
    } else {
        // Without a light in the scene, a fixed slanted one keeps lit materials from going black.
        out.lightDirection = Math::Normalized(Vector3(0.3f, -1.0f, 0.45f));
        out.lightColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
        out.ambientColor = Color(0.45f, 0.45f, 0.5f, 1.0f);
    }
    if (!camera) {
        out.clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }

    out.hasCamera = true;
    out.clearColor = camera->backgroundColor;
    out.view = camera->ViewMatrix();
    out.projection = camera->ProjectionMatrix(aspect);
    out.viewProjection = out.projection * out.view;
    const Transform& eye = camera->GetTransform();
    out.cameraPosition = eye.Position();
    const Quaternion eyeRotation = eye.Rotation();
    out.cameraForward = eyeRotation * Math::Forward();
    m_cameraRight = eyeRotation * Math::Right();
    m_cameraUp = eyeRotation * Math::Up();
    Frustum frustum;
    frustum.From(out.viewProjection);

    // Meshes.
    uint32_t order = 0;
    for (MeshRenderer* r : registry.MeshRenderers()) {
        ++out.renderersConsidered;
        const SkinnedMeshRenderer* figure = r->figurePart ? r->Figure() : nullptr;
        if (figure && !figure->IsActiveAndEnabled()) {
            ++out.renderersCulled;
            continue;
        }
        const Material& material = figure ? figure->DrawMaterial() : r->DrawMaterial();
        Matrix4 meshToObject(1.0f);
        const Mesh& mesh = r->DrawMesh(meshToObject);
        DrawItem item;
        item.material = &material;
        item.mesh = &mesh;
        // Taken before the culling tests, so the numbers may have gaps; the sort needs them
        // unique, not consecutive.
        item.order = order++;
        item.transparent = material.IsTransparent();
        item.instance.model = r->GetTransform().LocalToWorld() * meshToObject;
        const Color tint = figure ? Color(r->color.r * figure->color.r, r->color.g * figure->color.g,
                                          r->color.b * figure->color.b, r->color.a * figure->color.a)
                                  : r->color;
        item.instance.color = Vector4(tint.r, tint.g, tint.b, tint.a);
        // The two alphas multiply as in the shader: 0.05 x 0.03 = 0.0015 is under 1/512 (about
        // 0.00195), so the item is dropped.
        if (item.transparent && material.MainColor().a * tint.a < kFadedOut) {
            ++out.renderersCulled;
            continue;
        }
        const Vector3 centre(item.instance.model[3]);
        if (frustum.Outside(centre, mesh.BoundingRadius() * MaxScale(item.instance.model))) {
            ++out.renderersCulled;
            continue;
        }
        if (item.transparent) {
            // A figure's parts share the figure's depth and id, so the sort keeps them adjacent
            // instead of weaving another object between them.
            const Vector3 groupCentre = figure ? figure->GetTransform().Position() : centre;
            item.depth = glm::dot(groupCentre - out.cameraPosition, out.cameraForward);
            item.group = figure ? figure->InstanceId() : r->InstanceId();
        }
        m_items.push_back(item);
    }

    // Particle systems: one transparent item each, at the emitter.
    for (ParticleSystem* ps : registry.ParticleSystems()) {
        if (ps->ParticleCount() == 0)
            continue;
        DrawItem item;
        item.material = &ps->DrawMaterial();
        item.particles = ps;
        item.order = order++;
        item.transparent = true;
        const Vector3 at = ps->GetTransform().Position();
        item.depth = glm::dot(at - out.cameraPosition, out.cameraForward);
        item.group = ps->InstanceId();
        m_items.push_back(item);
    }

    // Opaque first, grouped by material and mesh; then transparent, far to near.
    // (partition and sort work in place; every comparison ends on the registration order, so the
    // result is the same each time.)
    const auto opaqueEnd =
        std::partition(m_items.begin(), m_items.end(), [](const DrawItem& i) { return !i.transparent; });
    // The built-in < on pointers to unrelated objects has no specified order; std::less guarantees
    // a total one.
    const std::less<const void*> before;
    std::sort(m_items.begin(), opaqueEnd, [&before](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material)
            return before(a.material, b.material);
        if (a.mesh != b.mesh)
            return before(a.mesh, b.mesh);
        return a.order < b.order;
    });
    std::sort(opaqueEnd, m_items.end(), [&before](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.group != b.group)
            return a.group < b.group;
        if (a.mesh != b.mesh)
            return before(a.mesh, b.mesh);
        return a.order < b.order;
    });

    for (const DrawItem& item : m_items) {
        if (item.particles) {
            DrawBatch b;
            b.type = DrawBatch::Type::Particles;
            b.transparent = true;
            b.material = item.material;
            // A quad takes four vertices, so 40 vertices already stored make this system's first
            // quad 10.
            b.first = static_cast<uint32_t>(out.particleVertices.size() / 4);
            AddParticleQuads(item, out);
            b.count = static_cast<uint32_t>(out.particleVertices.size() / 4) - b.first;
            b.depth = item.depth;
            if (b.count > 0)
                out.batches.push_back(b);
            continue;
        }
        // Just the last batch is tested: equal opaque items are already adjacent, and joining a
        // transparent item to an earlier batch would break the far-to-near order.
        if (out.batches.empty() || !SameBatch(out.batches.back(), item)) {
            DrawBatch b;
            b.type = DrawBatch::Type::Meshes;
            b.transparent = item.transparent;
            b.mesh = item.mesh;
            b.material = item.material;
            b.first = static_cast<uint32_t>(out.instances.size());
            b.depth = item.depth;
            out.batches.push_back(b);
        }
        out.instances.push_back(item.instance);
        // Instances are appended in batch order, so first and count describe one unbroken range of
        // out.instances.
        ++out.batches.back().count;
    }
}

void FrameBuilder::AddParticleQuads(const DrawItem& item, RenderFrame& out) const {
    const ParticleSystem& ps = *item.particles;
    const bool local = ps.simulationSpace == ParticleSpace::Local;
    const Matrix4& toWorld = ps.GetTransform().LocalToWorld();
    for (const Particle& p : ps.Particles()) {
        const Color c = ps.ParticleColor(p);
        if (c.a < kFadedOut)
            continue;
        const float half = ps.ParticleSize(p) * 0.5f;
        if (half <= 0.0f)
            continue;
        // World-space particles already hold their final position, while local ones follow the
        // emitter's transform. The size is not scaled by that transform in either case.
        const Vector3 centre = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        const Vector3 right = m_cameraRight * half;
        const Vector3 up = m_cameraUp * half;
        const Vector4 color(c.r, c.g, c.b, c.a);
        // Corners run bottom left, bottom right, top right, top left, to match the 0-1-2, 0-2-3
        // index pattern that GlDevice draws quads with; v is 0 at the top edge.
        out.particleVertices.push_back({centre - right - up, {0.0f, 1.0f}, color});
        out.particleVertices.push_back({centre + right - up, {1.0f, 1.0f}, color});
        out.particleVertices.push_back({centre + right + up, {1.0f, 0.0f}, color});
        out.particleVertices.push_back({centre - right + up, {0.0f, 0.0f}, color});
    }
}

}  // namespace ry
