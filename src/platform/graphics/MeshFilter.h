#pragma once
// Hands a mesh to the MeshRenderer on the same object.
//   sharedMesh() is the mesh as assigned: usually shared with other filters (a prefab's copies all share
//   it), so editing it edits them all.
//   mesh() gives this filter its own copy the first time it is called, replacing the shared one here
//   only; later calls return the same copy. Copying the filter (Instantiate) shares a shared mesh and
//   copies an own one.
#include "platform/Component.h"
#include "platform/graphics/Mesh.h"

#include <memory>

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own mesh (an empty one when nothing was assigned).
    const std::shared_ptr<Mesh>& mesh();
    bool hasOwnMesh() const { return _ownMesh; }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownMesh = false;
};
