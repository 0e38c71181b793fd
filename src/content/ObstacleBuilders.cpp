// Hazards and road furniture: obstacles in their movement patterns, bumps, the centre divider and the
// turning platform.
#include "content/BlobShadow.h"
#include "content/CourseElements.h"
#include "content/ElementParts.h"
#include "course/Bumber.h"
#include "course/ParavaneController.h"
#include "course/RotatePlatform.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

using namespace ElementParts;
using Type = ObstacleController::ObstacleType;

namespace CourseElements {

namespace {
constexpr Vector3 BlockSize{1.4f, 1.1f, 0.6f};
constexpr float AxeRestHeight = 0.2f;

std::shared_ptr<Mesh> SpikeMesh() {
    static const auto mesh = MeshFactory::PenTip(8);
    return mesh;
}

// A row of dark spikes along the top of a block of the given size whose base is at baseY.
void AddSpikes(Transform* parent, const Vector3& size, float baseY) {
    const int count = 3;
    for (int i = 0; i < count; ++i) {
        float x = (static_cast<float>(i) - 1.0f) * size.x / 3.0f;
        GameObject* spike = MeshChild("Spike", parent, SpikeMesh(), SpikeMaterial(),
                                      Vector3(x, baseY + size.y + 0.55f, 0.0f));
        // The cone's point at the top, its base sunk into the block.
        spike->transform()->SetLocalEulerAngles(Vector3(180.0f, 0.0f, 0.0f));
        spike->transform()->SetLocalScale(Vector3(0.8f, 0.75f, 0.8f));
    }
}

// The damaging part: the block with its spikes, its trigger and the controller, under parent. A centred
// block has its origin in its middle (it rises out of the road), otherwise at its base.
GameObject* HazardBlock(Transform* parent, const Vector3& localPosition, const ObstacleSettings& settings,
                        bool centred = false) {
    const float baseY = centred ? -BlockSize.y * 0.5f : 0.0f;
    GameObject* block =
        MeshChild("Obstacle", parent, centred ? MeshFactory::Box(BlockSize) : MeshFactory::Block(BlockSize),
                  HazardMaterial(), localPosition);
    if (settings.isBumper) {
        // A bumper obstacle is an orange dome: it throws the runner into a hop and stays.
        block->GetComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create("Bumper Hazard", Material::Shader::Lit, {1.0f, 0.45f, 0.05f, 1.0f}));
        block->GetComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Sphere(0.8f));
        block->transform()->SetLocalScale(Vector3(1.0f, 0.6f, 1.0f));
        BoxTrigger(block, Vector3(1.6f, 1.0f, 1.0f), Vector3(0.0f, 0.25f, 0.0f));
    } else {
        AddSpikes(block->transform(), BlockSize, baseY);
        // The block and its spikes.
        const float height = BlockSize.y + 0.4f;
        BoxTrigger(block, Vector3(BlockSize.x, height, BlockSize.z),
                   Vector3(0.0f, baseY + height * 0.5f, 0.0f));
    }
    auto* controller = block->AddComponent<ObstacleController>();
    controller->_obstacleType = settings.type;
    controller->_moveStartDelay = settings.moveStartDelay;
    controller->_isBumper = settings.isBumper;
    controller->_givenDamageAmount = settings.damage;
    if (settings.type != Type::RotateLab) {
        BlobShadow* shadow = BlobShadow::Add(block);
        shadow->baseRadius = settings.isBumper ? 1.0f : 1.3f;
        shadow->lengthScale = settings.isBumper ? 0.8f : 0.7f;
        shadow->fadeWith = block->GetComponent<MeshRenderer>();
    }
    return block;
}
} // namespace

GameObject* AddObstacle(const Vector3& position, const ObstacleSettings& settings) {
    switch (settings.type) {
    case Type::AxObstacle: {
        // The axe stands on a hinge in the road: the hinge rocks it 45 degrees to the side and back while
        // the blade bobs up to 0.8 on it.
        GameObject* pivot = GameObject::New("AxePivot");
        pivot->transform()->SetPosition(Vector3(position.x, 0.0f, position.z));
        MeshChild("Hinge", pivot->transform(), MeshFactory::Cylinder(0.3f, 0.3f), SpikeMaterial(),
                  Vector3(0.0f, 0.15f, 0.0f));
        HazardBlock(pivot->transform(), Vector3(0.0f, AxeRestHeight, 0.0f), settings);
        return pivot;
    }
    case Type::Vertical: {
        // A crusher hovering over the road that drops to 0.752 and back every 8 s.
        GameObject* root = GameObject::New("Crusher");
        root->transform()->SetPosition(Vector3(position.x, 0.0f, position.z));
        HazardBlock(root->transform(), Vector3(0.0f, 2.4f, 0.0f), settings);
        return root;
    }
    case Type::GroundToUp: {
        // Sunk under the road (trigger too), it springs up to 0.8 and back every 3 s.
        GameObject* root = GameObject::New("Popper");
        root->transform()->SetPosition(Vector3(position.x, 0.0f, position.z));
        HazardBlock(root->transform(), Vector3(0.0f, -1.6f, 0.0f), settings, true);
        return root;
    }
    case Type::RotateLab: {
        GameObject* root = GameObject::New("TurningBar");
        root->transform()->SetPosition(position);
        GameObject* bar = HazardBlock(root->transform(), Vec3::zero, settings);
        bar->transform()->SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));
        // On the unscaled root: the bar turns, so its shadow is a disc the size of its sweep's middle.
        BlobShadow* shadow = BlobShadow::Add(root);
        shadow->baseRadius = 1.5f;
        shadow->fadeWith = bar->GetComponent<MeshRenderer>();
        return root;
    }
    case Type::Stay:
    case Type::MoveHorizontal:
        break;
    }
    // Standing and side-to-side obstacles are roots, so their local x is their road x.
    GameObject* block = HazardBlock(nullptr, position, settings);
    return block;
}

GameObject* AddBump(const Vector3& position) {
    GameObject* bump =
        MeshChild("Bump", nullptr, MeshFactory::Sphere(1.0f),
                  Material::Create("Bump", Material::Shader::Lit, {0.98f, 0.85f, 0.2f}), position);
    bump->transform()->SetLocalScale(Vector3(1.6f, 0.25f, 0.8f));
    BoxTrigger(bump, Vector3(2.0f, 2.0f, 1.4f), Vec3::zero);
    bump->AddComponent<Bumber>();
    return bump;
}

GameObject* AddDivider(float z, float length) {
    GameObject* divider = GameObject::New("Divider");
    divider->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    MeshChild("Wall", divider->transform(), MeshFactory::Block(Vector3(0.3f, 0.7f, length)),
              Material::Create("Divider", Material::Shader::Lit, {0.95f, 0.95f, 0.97f}),
              Vector3(0.0f, 0.0f, length * 0.5f));
    MeshChild("Cap", divider->transform(), MeshFactory::Block(Vector3(0.34f, 0.12f, length)),
              Material::Create("Divider Cap", Material::Shader::Lit, {0.9f, 0.2f, 0.2f}),
              Vector3(0.0f, 0.7f, length * 0.5f));
    // The centre strip of width 1 the runner cannot cross while inside.
    BoxTrigger(divider, Vector3(1.0f, 3.0f, length), Vector3(0.0f, 1.5f, length * 0.5f));
    divider->AddComponent<ParavaneController>();
    return divider;
}

GameObject* AddRotatingPlatform(const Vector3& position, float radius) {
    GameObject* disc = MeshChild("RotatingPlatform", nullptr, MeshFactory::Cylinder(radius, 0.12f, 32),
                                 Material::Create("Turntable", Material::Shader::Lit, {0.3f, 0.75f, 0.95f}),
                                 position + Vector3(0.0f, 0.06f, 0.0f));
    // A stripe across the disc shows that it turns.
    MeshChild("Stripe", disc->transform(), MeshFactory::Box(Vector3(radius * 1.9f, 0.02f, 0.3f)),
              Material::Create("Turntable Stripe", Material::Shader::Lit, {0.98f, 0.98f, 1.0f}),
              Vector3(0.0f, 0.07f, 0.0f));
    disc->AddComponent<RotatePlatform>();
    return disc;
}

} // namespace CourseElements
