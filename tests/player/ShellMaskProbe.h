#pragma once
// Reads the drawn sub-meshes of a list of stack shells at render time, where the renderer reads them (the
// per-frame hint has expired by the time Engine::Step returns).
//   ShellMaskProbe probe;
//   probe.shells = {...};
//   Engine::AddSystem(&probe, ShellMaskProbe::Priority);
//   Engine::Step(1.0f / 60.0f);   // probe.masks: one per shell, in the same order; probe.bands: the
//                                 // height bands of the walls drawn in part
#include "platform/Engine.h"
#include "platform/graphics/FrameDrawing.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "player/NestedShellCulling.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace shellmask {
constexpr uint32_t Outer = 1u << MeshFactory::ShellOuterWall;
constexpr uint32_t Inner = 1u << MeshFactory::ShellInnerWall;
constexpr uint32_t Caps = 1u << MeshFactory::ShellCaps;
constexpr uint32_t Whole = Outer | Inner | Caps;
} // namespace shellmask

class ShellMaskProbe final : public FrameSystem {
public:
    // Reads after the culling has set the frame's parts, as the renderer does.
    static constexpr int Priority = NestedShellCulling::CullPriority + 1;
    // A wall drawn in part: which shell (index in shells), which wall (sub-mesh), the mesh-space heights.
    struct Band {
        int shell;
        int wall;
        float low, high;
    };
    std::vector<SkinnedMeshRenderer*> shells;
    // The probe stands in for a renderer: while it lives, the frames count as drawn.
    FrameDrawing::Scope drawing;
    std::vector<uint32_t> masks;
    std::vector<Band> bands;
    void OnRender() override {
        masks.clear();
        bands.clear();
        for (size_t i = 0; i < shells.size(); ++i) {
            masks.push_back(shells[i]->visibleSubMeshes() & shellmask::Whole);
            for (int wall : {MeshFactory::ShellOuterWall, MeshFactory::ShellInnerWall}) {
                float low = 0.0f, high = 0.0f;
                if (shells[i]->subMeshHeightBand(wall, low, high))
                    bands.push_back({static_cast<int>(i), wall, low, high});
            }
        }
    }
};
