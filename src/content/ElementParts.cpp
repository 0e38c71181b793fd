/*
 * Assembles the small objects that course elements are made of, and keeps the hazard and spike
 * materials. The object helpers create or extend a game object and return the part a builder goes
 * on to adjust.
 */
#include "content/ElementParts.h"

#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/BoxCollider.h"

namespace ElementParts {

GameObject* MeshChild(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const Vector3& localPosition) {
    GameObject* go = GameObject::New(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

BoxCollider* BoxTrigger(GameObject* go, const Vector3& size, const Vector3& centre) {
    auto* box = go->AddComponent<BoxCollider>();
    // As a trigger the box reports overlaps but does not block movement.
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(centre);
    return box;
}

TextMesh* Label(const char* name, Transform* parent, const Vector3& localPosition, float lineHeight,
                const Color& colour) {
    GameObject* go = GameObject::New(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    auto* text = go->AddComponent<TextMesh>();
    text->SetAnchor(TextMesh::Anchor::MiddleCenter);
    text->SetFontSize(48);
    // Undoes the font size so that lineHeight comes out in world units: 1.2 gives 1.2 * 10 / 48 =
    // 0.25. The 48 must match the font size set above.
    text->SetCharacterSize(lineHeight * 10.0f / 48.0f);
    text->SetColor(colour);
    return text;
}

// Every caller gets the same material, so changing its colour directly would change all hazards at
// once.
std::shared_ptr<Material> HazardMaterial() {
    // Blended so that a hit obstacle can fade out; fully opaque until then.
    static const auto material =
        Material::Create("Hazard", Material::Shader::Transparent, {0.9f, 0.08f, 0.1f, 1.0f});
    return material;
}

// Shared by all callers and blended like the hazard material, though its alpha also starts at 1.
std::shared_ptr<Material> SpikeMaterial() {
    static const auto material =
        Material::Create("Spike", Material::Shader::Transparent, {0.12f, 0.12f, 0.15f, 1.0f});
    return material;
}

} // namespace ElementParts
