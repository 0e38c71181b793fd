#pragma once
// What the passes of a frame share: the shaders, the GPU caches, the glyph atlas, where the frame is seen
// from and its light, and the frame's counters. GlRenderer owns one; each frame refreshes view, light,
// frame and stats before any pass runs. Needs a current GL context for its whole life.
#include "platform/Math.h"
#include "render/GlyphAtlas.h"
#include "render/GpuCache.h"
#include "render/GpuTexture.h"
#include "render/RenderStats.h"
#include "render/RenderView.h"
#include "render/ShaderLibrary.h"

#include <cstdint>

struct SceneLight {
    Vector3 toLight{0.0f, 1.0f, 0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

struct RenderContext {
    ShaderLibrary shaders;
    GpuCache cache;
    GlyphAtlas atlas;
    GpuTexture atlasTexture;

    RenderView view;
    SceneLight light;
    RenderStats stats;
    uint64_t frame = 0;
    int width = 1, height = 1;
};
