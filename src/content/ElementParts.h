#pragma once
// Small helpers the element builders share: a child object with a mesh, a box trigger, a world label,
// and the palette that keeps the course readable (hazards red with dark spikes, prices and counts in
// bold labels, gates in the road's accent colours).
#include "platform/Math.h"

#include <memory>

class BoxCollider;
class GameObject;
class Material;
class Mesh;
class TextMesh;
class Transform;

namespace ElementParts {
// A child (or root, without parent) with a MeshFilter and MeshRenderer.
GameObject* MeshChild(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const Vector3& localPosition = Vec3::zero);
// A box trigger on go covering size around centre (local).
BoxCollider* BoxTrigger(GameObject* go, const Vector3& size, const Vector3& centre);
// A label facing the camera behind the runner, lineHeight world units tall.
TextMesh* Label(const char* name, Transform* parent, const Vector3& localPosition, float lineHeight,
                const Color& colour = Color::White());

std::shared_ptr<Material> HazardMaterial();
std::shared_ptr<Material> SpikeMaterial();
} // namespace ElementParts
