#pragma once
// Reads the drawn sub-meshes of a list of stack shells at render time, where the renderer reads them (the
// per-frame hint has expired by the time Engine::Step returns).
//   ShellMaskProbe probe;
//   probe.shells = {...};
//   Engine::AddSystem(&probe);
//   Engine::Step(1.0f / 60.0f);   // probe.masks: one per shell, in the same order
#include "platform/Engine.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <cstdint>
#include <vector>

namespace shellmask {
constexpr uint32_t Outer = 1u << MeshFactory::ShellOuterWall;
constexpr uint32_t Inner = 1u << MeshFactory::ShellInnerWall;
constexpr uint32_t Caps = 1u << MeshFactory::ShellCaps;
constexpr uint32_t Whole = Outer | Inner | Caps;
} // namespace shellmask

class ShellMaskProbe final : public FrameSystem {
public:
    std::vector<SkinnedMeshRenderer*> shells;
    std::vector<uint32_t> masks;
    void OnRender() override {
        masks.clear();
        for (SkinnedMeshRenderer* s : shells)
            masks.push_back(s->visibleSubMeshes() & shellmask::Whole);
    }
};
