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
// the holder, from the next frame on.
//
// Tubes need not touch to hide a wall: between two shells that are a little apart (while the stack
// reshapes, every shell's radius is caught between two shapes), the eye sees into the gap only as deep as
// a straight line from it can reach before it meets a wall. From the camera's place, each tube that stands
// beyond a wall hides the heights of the wall that every such line reaches only through that tube; the
// deeper part of a gap is left out as a covered wall is. Without a perspective camera only touching tubes
// count. The work is done just before the frame is drawn (after the cameras have moved), by one frame
// system for every enabled holder, and only while something draws the frames (FrameDrawing): headless,
// every shell keeps all its parts.
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

class Mesh;
class SkinnedMeshRenderer;

class NestedShellCulling : public Behaviour {
public:
    // Works out and sets this frame's drawn parts of every shell, seen from eye (in world space; nullptr:
    // no perspective eye, only touching tubes hide). The frame system calls it before every frame is drawn.
    void Cull(const Vector3* eye);
    // The priority of that frame system: after every system that moves things, before the renderer's.
    static constexpr int CullPriority = 90000;

protected:
    void OnEnable() override;
    void OnDisable() override;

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
    // The part of shell i's outer (or inner) wall that no other tube hides from the eye.
    WallPart UncoveredPart(size_t i, bool outerWall);

    // The eye in the holder's space: its height and its distance from the axis (valid only when hasEye).
    bool _hasEye = false;
    float _eyeY = 0.0f, _eyeDistance = 0.0f;
    // How far inside its corner radius a shell's flat sides come (cos(pi / segments)).
    float _flatFactor = 1.0f;

    std::vector<Shell> _shells;                   // this frame's, kept to reuse the storage
    std::vector<std::pair<float, float>> _covers; // heights that hide the wall being worked out
};
