#pragma once
// Put on a stack holder (the runner's StackHolder, an enemy's stack): every frame it tells the shells'
// renderers which of their walls the other shells hide, so a stack is drawn as what can be seen — the
// widest outer wall, the narrowest inner wall and every shell's rings — instead of up to a hundred tubes
// rasterised over the same pixels.
//
// The shells are the holder's children, each with the SkinnedMeshRenderer of a MeshFactory::StackShell
// mesh on itself. A shell takes part when it sits on the holder's axis unrotated, with a round scale, an
// opaque material and its renderer enabled. Shells of one mesh with the same bottom and top whose walls
// touch or overlap make one solid tube, and inside it only the widest outer wall and the narrowest inner
// wall can be seen from anywhere; the rings on top and below are always drawn. A shell that does not take
// part (flying in, shrinking away, faded) is drawn whole and hides nothing; so is a shell that leaves the
// holder, from the next frame on. Works in LateUpdate, after the frame's moves and tweens.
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
        const Mesh* mesh;
        float inner, outer;    // radii in the holder's space
        long long bottom, top; // heights in the holder's space, in steps of the tolerance
    };
    std::vector<Shell> _shells; // this frame's, kept to reuse the storage
};
