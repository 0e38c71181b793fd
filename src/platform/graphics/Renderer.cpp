/*
 * Implements material slots, per-frame drawing limits and the registry of enabled renderers.
 * Materials and their instanced flags are parallel vectors that must change together. The registry
 * stays sorted by creation order, so enabling and disabling find their place by binary search.
 * Sub-mesh masks and height bands are stored with the frame number in which they were set and are
 * ignored once the frame count moves on.
 */
#include "platform/graphics/Renderer.h"

#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

namespace {
uint64_t g_nextCreationOrder = 1;

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*>& r =
        *new std::vector<Renderer*>; // never destroyed: objects may die at exit
    return r;
}

// Never destroyed either, so type numbers can still be looked up during exit.
std::unordered_map<std::type_index, int>& Kinds() {
    static std::unordered_map<std::type_index, int>& k = *new std::unordered_map<std::type_index, int>;
    return k;
}

bool EarlierCreated(const Renderer* a, uint64_t order) {
    return a->creationOrder() < order;
}
} // namespace

Renderer::Renderer() : _creationOrder(g_nextCreationOrder++) {}

// The copy takes a new creation order and starts unregistered, with no visibility mask or height
// bands, because those members are left to their initialisers.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), _instanced(other._instanced), _castShadows(other._castShadows),
      _receiveShadows(other._receiveShadows), _sortingOrder(other._sortingOrder),
      _creationOrder(g_nextCreationOrder++) {
    _materials.reserve(other._materials.size());
    for (size_t i = 0; i < other._materials.size(); ++i) {
        const auto& m = other._materials[i];
        _materials.push_back(other._instanced[i] && m ? std::make_shared<Material>(*m) : m);
    }
}

Renderer::~Renderer() {
    // A renderer destroyed while still registered would leave a dangling pointer in the registry.
    Unregister();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
    } else {
        _materials[0] = std::move(material);
        _instanced[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    // Clearing every flag makes the next material() or materials() call copy again instead of
    // writing into the shared materials.
    _instanced.assign(_materials.size(), false);
}

// The slot must already exist. The copy is complete before it replaces the slot's pointer, so the
// shared source stays alive while it is being read.
std::shared_ptr<Material>& Renderer::Instance(size_t slot) {
    if (!_instanced[slot]) {
        const auto& shared = _materials[slot];
        auto copy =
            shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Default-Material");
        copy->SetName(copy->name() + " (Instance)");
        _materials[slot] = std::move(copy);
        _instanced[slot] = true;
    }
    return _materials[slot];
}

std::shared_ptr<Material> Renderer::material() {
    // Creates an empty slot first, because Instance() indexes both vectors without checking.
    if (_materials.empty()) {
        _materials.push_back(nullptr);
        _instanced.push_back(false);
    }
    return Instance(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i)
        Instance(i);
    return _materials;
}

bool Renderer::isMaterialInstanced(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < _instanced.size() &&
           _instanced[static_cast<size_t>(slot)];
}

Bounds Renderer::bounds() const {
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

int Renderer::KindOf(const std::type_info& type) {
    auto& kinds = Kinds();
    // The map's size before insertion is the next free number: the first type gets 0, the second
    // 1, and a known type keeps its own.
    return kinds.try_emplace(std::type_index(type), static_cast<int>(kinds.size())).first->second;
}

int Renderer::kind() const {
    // typeid on the object gives its concrete type only once construction is complete; an earlier
    // call would store the number of a base class for good.
    if (_kind < 0) _kind = KindOf(typeid(*this));
    return _kind;
}

void Renderer::SetVisibleSubMeshesThisFrame(uint32_t mask) {
    _visibleSubMeshes = mask;
    _visibleFrame = Time::FrameCount();
}

uint32_t Renderer::visibleSubMeshes() const {
    // A mask from another frame reads as all bits set. In frame 0, which matches the initial frame
    // number, the mask's initial value gives the same answer.
    return _visibleFrame == Time::FrameCount() ? _visibleSubMeshes : ~0u;
}

void Renderer::SetSubMeshHeightBandThisFrame(int subMesh, float low, float high) {
    if (subMesh < 0 || subMesh >= MaxHeightBands) return;
    uint64_t frame = Time::FrameCount();
    // The first band set in a new frame drops all bands of the older one; later calls in that
    // frame add to the mask.
    if (_bandFrame != frame) {
        _bandMask = 0;
        _bandFrame = frame;
    }
    _bands[subMesh][0] = low;
    _bands[subMesh][1] = high;
    _bandMask |= 1u << subMesh;
}

bool Renderer::subMeshHeightBand(int subMesh, float& low, float& high) const {
    // The range test comes first, keeping the shift and the array index valid; low and high are
    // left untouched when the result is false.
    if (subMesh < 0 || subMesh >= MaxHeightBands || _bandFrame != Time::FrameCount() ||
        !(_bandMask & (1u << subMesh)))
        return false;
    low = _bands[subMesh][0];
    high = _bands[subMesh][1];
    return true;
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Registry();
}

void Renderer::OnEnable() {
    // Prevents a second entry, since Unregister() removes just one.
    if (_registered) return;
    auto& r = Registry();
    // Usually the newest renderer: the binary search lands at the end.
    auto at = std::lower_bound(r.begin(), r.end(), _creationOrder, EarlierCreated);
    r.insert(at, this);
    _registered = true;
}

void Renderer::OnDisable() {
    Unregister();
}

void Renderer::Unregister() {
    // Both OnDisable and the destructor come here, so a repeated call must do nothing.
    if (!_registered) return;
    auto& r = Registry();
    // Creation orders are unique and the list is sorted by them, so the search lands on this
    // renderer's own entry.
    auto at = std::lower_bound(r.begin(), r.end(), _creationOrder, EarlierCreated);
    if (at != r.end() && *at == this) r.erase(at);
    _registered = false;
}
