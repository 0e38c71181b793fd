#pragma once
// Put on a stack holder (the runner's StackHolder, an enemy's stack): every frame it tells the shells'
// renderers which parts of their walls the other shells hide, so a stack is drawn as what can be seen —
// the widest outer wall, the narrowest inner wall, every shell's rings and the slivers of walls that stand
// out above or below their neighbours — instead of up to a hundred tubes rasterised over the same pixels.
//
// The shells are the holder's children, each with the SkinnedMeshRenderer of a MeshFactory::StackShell
// mesh on itself. A shell takes part when it sits on the holder's axis unrotated, with a round scale, an
// opaque material and its renderer enabled; each is then a solid tube between its inner and outer radius
// and its bottom and top. A wall lies inside the other tubes over the heights where tubes that reach past
// it on the far side touch or overlap it (for an outer wall, wider tubes; for an inner wall, narrower
// ones): there it cannot be seen from anywhere. A wall hidden over all its height is left out; one hidden
// except for one band of heights is drawn as that band (Renderer::SetSubMeshHeightBandThisFrame), which
// is how the runner's shells look while they follow its bobbing, each a little higher or lower than the
// next; otherwise it is drawn whole. The rings on top and below are always drawn. A shell that does not
// take part (flying in, tipped over, faded) is drawn whole and hides nothing; so is a shell that leaves
// the holder, from the next frame on. Works in LateUpdate, after the frame's moves and tweens.
#include "platform/Component.h"

#include <vector>

class Mesh;
class SkinnedMeshRenderer;

class NestedShellCulling : public Behaviour {
protected:
    void LateUpdate() override;

private:
    struct Shell {
        SkinnedMeshRenderer* renderer;
        float inner, outer; // radii in the holder's space
        float bottom, top;  // heights in the holder's space
        float y, scaleY; // the shell's place and height scale in the holder: mesh height = (h - y) / scaleY
    };
    // What of a wall can be seen: nothing, everything, or one band of heights (in the holder's space).
    struct WallPart {
        enum class Kind { Hidden, Whole, Band } kind = Kind::Whole;
        float low = 0.0f, high = 0.0f;
    };
    // The part of shell i's outer (or inner) wall that no other tube hides.
    WallPart UncoveredPart(size_t i, bool outerWall);

    std::vector<Shell> _shells;                   // this frame's, kept to reuse the storage
    std::vector<std::pair<float, float>> _covers; // heights that hide the wall being worked out
};
