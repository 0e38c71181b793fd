#include "content/BlobShadow.h"

#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr float LiftAboveRoad = 0.02f; // clear of the road's depth, too thin to see from the camera
constexpr float RayStartAbove = 1.0f;
constexpr float RayLength = 30.0f;
// A surface whose normal is this close to straight up is taken as level (under a tenth of a degree).
constexpr float LevelNormalY = 0.999999f;

// A disc of radius 1 on the xz plane facing up: dark in the middle, fading to nothing at the rim.
std::shared_ptr<Mesh> DiscMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr int Segments = 24;
        const float rings[] = {0.45f, 1.0f};
        const float alphas[] = {0.85f, 0.0f};
        std::vector<Vector3> vertices{Vec3::zero};
        std::vector<Vector3> normals{Vec3::up};
        std::vector<Color> colours{Color(0.0f, 0.0f, 0.0f, 1.0f)};
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < Segments; ++i) {
                float a = static_cast<float>(i) / Segments * 2.0f * Mathf::PI;
                vertices.emplace_back(std::cos(a) * rings[ring], 0.0f, std::sin(a) * rings[ring]);
                normals.push_back(Vec3::up);
                colours.emplace_back(0.0f, 0.0f, 0.0f, alphas[ring]);
            }
        std::vector<uint32_t> triangles;
        auto at = [](int ring, int i) { return static_cast<uint32_t>(1 + ring * Segments + (i % Segments)); };
        for (int i = 0; i < Segments; ++i) {
            // Clockwise seen from above, as the mesh factory winds its up-facing planes.
            triangles.insert(triangles.end(), {0u, at(0, i + 1), at(0, i)});
            triangles.insert(triangles.end(), {at(0, i), at(0, i + 1), at(1, i + 1)});
            triangles.insert(triangles.end(), {at(0, i), at(1, i + 1), at(1, i)});
        }
        auto m = std::make_shared<Mesh>("BlobShadow");
        m->SetVertices(std::move(vertices));
        m->SetNormals(std::move(normals));
        m->SetColors(std::move(colours));
        m->SetTriangles(std::move(triangles));
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

BlobShadow* BlobShadow::Add(GameObject* owner, Transform* sizeFrom, GameObject* castBy) {
    GameObject* disc = GameObject::New("BlobShadow", owner->transform());
    disc->AddComponent<MeshFilter>()->SetSharedMesh(DiscMesh());
    auto* renderer = disc->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create("Blob Shadow", Material::Shader::Particle, Color::White()));
    auto* shadow = owner->AddComponent<BlobShadow>();
    shadow->sizeFrom = sizeFrom;
    shadow->_disc = disc->transform();
    shadow->_castBy = castBy;
    shadow->_hasCaster = castBy != nullptr;
    return shadow;
}

float BlobShadow::MeasuredRadius() const {
    float radius = baseRadius;
    Transform* from = sizeFrom.Get();
    if (!from) return radius;
    Vector3 centre = transform()->position();
    for (int i = 0; i < from->childCount(); ++i) {
        Transform* child = from->GetChild(i);
        if (!child->gameObject()->activeInHierarchy()) continue;
        const Renderer* r = child->GetComponent<Renderer>();
        if (!r || !r->enabled()) continue;
        Bounds b = r->bounds();
        // Only what sits over the object (not a piece flying in from the side).
        float off = std::hypot(b.center.x - centre.x, b.center.z - centre.z);
        if (off > 0.3f) continue;
        radius = std::max(radius, std::max(b.extents.x, b.extents.z) + margin);
    }
    return radius;
}

bool BlobShadow::FarFromTheView(const Vector3& position) {
    if (!_view) {
        // Looked up once: the main camera lives as long as the level.
        Camera* camera = Camera::main();
        if (!camera) return false;
        _view = camera->transform();
    }
    return glm::length(_view->position() - position) > CullDistance;
}

void BlobShadow::LateUpdate() {
    Transform* disc = _disc.Get();
    if (!disc) return;
    if (_hasCaster && !_castBy) {
        Destroy(disc->gameObject());
        Destroy(this);
        return;
    }
    auto* renderer = disc->GetComponent<MeshRenderer>();
    if (!renderer) return;
    Vector3 position = transform()->position();
    if (FarFromTheView(position)) {
        renderer->SetEnabled(false);
        return;
    }
    // Most shadows sit under still objects on a still road: their ray would find the same point again.
    constexpr int RoadMask = 1 << GameLayers::Road;
    const Vector3 from = position + Vec3::up * RayStartAbove;
    Physics::SyncTransforms();
    const uint64_t roadVersion = Physics::QueryVersion(RoadMask);
    if (!_rayKnown || roadVersion != _roadVersion || from != _rayFrom) {
        RaycastHit hit;
        _onRoad = Physics::Raycast(from, Vec3::down, RayLength, RoadMask, &hit);
        _roadY = _onRoad ? hit.point.y : 0.0f;
        _roadNormal = _onRoad ? hit.normal : Vec3::up;
        _rayFrom = from;
        _roadVersion = roadVersion;
        _rayKnown = true;
    }
    const bool onRoad = _onRoad;
    float height = onRoad ? position.y - _roadY : 0.0f;
    float fade = fadeHeight > 0.0f ? 1.0f - std::clamp(height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    renderer->SetEnabled(onRoad && fade > 0.0f);
    if (!renderer->enabled()) return;
    const int pieces = sizeFrom ? sizeFrom->childCount() : 0;
    if (pieces != _measuredPieces || --_framesToMeasure <= 0) {
        _radius = MeasuredRadius();
        _measuredPieces = pieces;
        _framesToMeasure = MeasureEvery;
    }
    const float radius = _radius;
    // On a level road the disc stays exactly unrotated; on a slope it turns its up axis to the surface's
    // normal and lifts along it.
    const bool level = _roadNormal.y >= LevelNormalY;
    const Vector3 up = level ? Vec3::up : _roadNormal;
    const Vector3 at = Vector3(position.x, _roadY, position.z) + up * LiftAboveRoad;
    const Quaternion turn = level ? Quaternion(1, 0, 0, 0) : Mathf::FromToRotation(Vec3::up, up);
    // Setting the same world pose under an unmoved parent works out the very same local pose again.
    const Transform* parent = disc->parent();
    const uint64_t parentVersion = parent ? parent->version() : 0;
    Posed& posed = _posed;
    if (!posed.known || disc->version() != posed.discVersion || parent != posed.parent ||
        parentVersion != posed.parentVersion || !SameBits(at, posed.at) || !SameBits(turn, posed.turn)) {
        disc->SetPositionAndRotation(at, turn);
        posed.known = true;
        posed.at = at;
        posed.turn = turn;
        posed.parent = parent;
        posed.parentVersion = parentVersion;
    }
    const Vector3 scale(radius, 1.0f, radius * lengthScale);
    if (!SameBits(disc->localScale(), scale)) disc->SetLocalScale(scale);
    posed.discVersion = disc->version();
    std::shared_ptr<Material> material = renderer->material();
    float follow = 1.0f;
    if (const Renderer* with = fadeWith.Get())
        if (const auto& m = with->sharedMaterial()) follow = m->color().a;
    material->SetColor(Color(1.0f, 1.0f, 1.0f, opacity * fade * follow));
}
