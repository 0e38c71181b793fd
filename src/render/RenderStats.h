#pragma once
// What the renderer's last frame cost; the upload counts run since the renderer was made.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int opaqueItems = 0;
    int blendedItems = 0;
    int uiBatches = 0;
    int culledItems = 0;   // meshes left out because they lie wholly outside the view
    int meshUploads = 0;   // whole meshes sent to the GPU (new mesh or changed triangles)
    int vertexUpdates = 0; // vertex data re-sent for a changed shape (blend-shape weights)
    int textureUploads = 0;
    int shaderVariants = 0; // shader programs built so far (each the first time a frame draws with it)
    int skyRows = 0;        // rows of pixels the sky was rasterised over (those a ground plane may not cover)
    int sceneRows = 0;      // rows of pixels the scene was drawn into (those no opaque screen strip covers)
};
