/*
 * Looks up the MeshFilter on first use and keeps the reference, searching again only while it
 * yields null; the drawn mesh and the bounds both go through that lookup.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/GameObject.h"

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* f = _filter.Get();
    if (!f && gameObject()) {
        f = gameObject()->GetComponent<MeshFilter>();
        _filter = f;
    }
    return f;
}

Mesh* MeshRenderer::drawnMesh() const {
    MeshFilter* f = meshFilter();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    Mesh* m = drawnMesh();
    return m ? m->bounds() : Bounds();
}
