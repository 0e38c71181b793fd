#pragma once
// Base of everything the renderer draws. Holds the materials (one slot per sub-mesh), the shadow flags
// and a draw-order hint, and keeps the registry of renderers that are enabled on active objects.
//
// Materials:
//   sharedMaterial()/sharedMaterials() return what the slots hold and never copy; changing such a material
//   changes every renderer that shares it.
//   material()/materials() give this renderer its own copy of a slot's material the first time they are
//   called for that slot (named "<name> (Instance)"); later calls return the same copy, and the shared
//   original is never touched. An empty slot gets a fresh white Lit instance. After instancing,
//   sharedMaterial() returns the instance too. SetSharedMaterial(s) puts shared materials back in.
//   Copying a renderer (Instantiate) shares the shared materials and copies the instanced ones, so the
//   copy and the original never write into each other's instances.
#include "platform/Component.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/Material.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces slot 0 (creating it when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(_materials.size()); }

    // This renderer's own instance of slot 0 (made on first call).
    std::shared_ptr<Material> material();
    // This renderer's own instances of every slot (made on first call).
    std::vector<std::shared_ptr<Material>> materials();
    // Whether slot holds this renderer's own instance.
    bool isMaterialInstanced(int slot = 0) const;

    // Axis-aligned box around what is drawn, in world space (by default localBounds() carried to world).
    virtual Bounds bounds() const;
    // The same in the object's own space.
    virtual Bounds localBounds() const = 0;

    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool value) { _castShadows = value; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool value) { _receiveShadows = value; }
    // Within one render queue, lower orders draw first.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }

    // Grows with every renderer made (copies included); orders the registry.
    uint64_t creationOrder() const { return _creationOrder; }

    // The renderer's concrete type as a small number, dense from 0 and the same for every renderer of that
    // type (KindOf<T>() gives a type's number): draw code keeps a table indexed by it instead of testing
    // each renderer's type. Worked out on the first call and kept.
    int kind() const;
    template <class T> static int KindOf() { return KindOf(typeid(T)); }
    static int KindOf(const std::type_info& type);

    // Which sub-meshes to draw this frame: bit i set draws sub-mesh i (sub-meshes from 32 on are always
    // drawn). For parts that something else hides from every view, such as the walls of a shell nested
    // inside others. Holds only during the frame in which it is set (Time::FrameCount()) and reads as "all"
    // afterwards, so whoever knows sets it every frame, and a renderer nobody vouches for any more is drawn
    // whole. Copies draw everything.
    void SetVisibleSubMeshesThisFrame(uint32_t mask);
    uint32_t visibleSubMeshes() const;

    // The heights of a sub-mesh to draw this frame, in the mesh's own space: vertices below low are drawn at
    // low and those above high at high, which draws exactly the band low..high of a wall whose vertex
    // columns stand straight up (a shell's walls), for a wall its neighbours hide in part. Sub-meshes 0 to
    // MaxHeightBands - 1 (others are ignored); lifetime as SetVisibleSubMeshesThisFrame: this frame only,
    // copies draw every height.
    static constexpr int MaxHeightBands = 4;
    void SetSubMeshHeightBandThisFrame(int subMesh, float low, float high);
    // True with the band when the sub-mesh is drawn between two heights this frame; false for every height.
    bool subMeshHeightBand(int subMesh, float& low, float& high) const;

    // Every renderer enabled on an active object in a loaded scene, in creation order. Maintained as
    // renderers are enabled and disabled, so reading it costs nothing. Pointers are valid until the next
    // enable, disable or destroy; do not change renderers while walking it.
    static const std::vector<Renderer*>& enabledRenderers();

protected:
    Renderer();
    Renderer(const Renderer& other);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material>& Instance(size_t slot);
    void Unregister();

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    bool _castShadows = true;
    bool _receiveShadows = true;
    int _sortingOrder = 0;
    uint64_t _creationOrder;
    bool _registered = false;
    mutable int _kind = -1;
    uint32_t _visibleSubMeshes = ~0u;
    uint64_t _visibleFrame = 0;
    float _bands[MaxHeightBands][2] = {};
    uint32_t _bandMask = 0; // which sub-meshes have a band, as of _bandFrame
    uint64_t _bandFrame = 0;
};
