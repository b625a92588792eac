/*
 * Decides which material a renderer draws with and gives it a private copy once something asks to
 * change it. The m_instanceLive flag, not the m_instance pointer, tells whether that copy is in
 * use.
 */
#include "engine/render/RenderComponent.h"

namespace ry {

RenderComponent::RenderComponent() = default;
RenderComponent::~RenderComponent() = default;

void RenderComponent::SetMaterial(const Material* material) {
    m_material = material;
    m_instanceLive = false;
}

Material* RenderComponent::GetMaterial() {
    if (!m_instanceLive) {
        if (!m_instance)
            m_instance = std::make_unique<Material>();
        m_instance->CopyFrom(m_material ? *m_material : Material::Default());
        m_instanceLive = true;
    }
    return m_instance.get();
}

const Material& RenderComponent::DrawMaterial() const {
    if (m_instanceLive)
        return *m_instance;
    return m_material ? *m_material : Material::Default();
}

void RenderComponent::SetAnimatedColor(std::string_view property, const Color& value) {
    GetMaterial()->SetColor(property, value);
}

// Reads through DrawMaterial, not GetMaterial, so asking for a colour does not create an instance.
bool RenderComponent::GetAnimatedColor(std::string_view property, Color& value) const {
    return DrawMaterial().FindColor(property, value);
}

}  // namespace ry
