#pragma once
// Meshes generated in code. Every mesh has normals, uv and tangents; units are world units; a fresh mesh
// is returned each call (share it between renderers through the pointer).
//
// The stack shell, the pen tip and the knife carry two blend shapes, in this order:
//   0 "Thickness": at weight T the shell's wall is T * WallPerThickness thick (the tip and the knife
//                  widen by the same amount);
//   1 "Growth":    at weight g everything is pushed outwards by g * RadiusPerGrowth.
// With RadiusPerGrowth = 10 * WallPerThickness, a shell of growth g and thickness T ends exactly where a
// shell of growth g + T/10 begins, so a stack whose growth advances by thickness/10 per shell nests without
// gaps or overlaps. At the runner's ranges (thickness 9..25, flashes up to 70; growth 0..89):
//   inner radius   = ShellInnerRadius + g * RadiusPerGrowth            0.25 .. 1.47
//   outer radius   = inner radius + T * WallPerThickness               wall 0.0123 .. 0.0343 (0.096 at 70)
// The pen tip's base radius and the knife's half-width equal the outer radius of a shell with the same
// weights, so a tip shaped like the top shell is flush with the stack.
#include "platform/Math.h"
#include "platform/graphics/Mesh.h"

#include <memory>
#include <vector>

class MeshFactory {
public:
    static constexpr float ShellInnerRadius = 0.25f;
    static constexpr float RadiusPerGrowth = (1.47f - 0.25f) / 89.0f; // growth 89 reaches radius 1.47
    static constexpr float WallPerThickness = RadiusPerGrowth / 10.0f;
    static constexpr float ShellHeight = 0.5f;
    static constexpr float PenTipHeight = 0.75f;
    static constexpr int ThicknessShape = 0;
    static constexpr int GrowthShape = 1;
    static constexpr int ShellOuterWall = 0;
    static constexpr int ShellInnerWall = 1;
    static constexpr int ShellCaps = 2;

    // A box centred on the origin, 24 vertices (4 per face), each face mapped 0..1.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vec3::one);
    // A box standing on the origin (y from 0 to size.y): numbered obstacles and other blocks.
    static std::shared_ptr<Mesh> Block(const Vector3& size = Vec3::one);
    // An upright cylinder centred on the origin, smooth sides and flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // A UV sphere centred on the origin.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24,
                                        int latitudeSegments = 16);
    // A rectangle in the xy plane centred on the origin, facing -z.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A flat rectangle in the xz plane centred on the origin, facing +y, split into subdivisions² cells.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float length = 10.0f, int subdivisions = 1);

    // A road slab: top face at y = 0 spanning x in [-width/2, width/2] and z in [0, length], thickness
    // below it. The top's u runs 0..1 across the road and v = z / tileLength, so a texture repeats
    // every tileLength units along the road (pieces laid end to end continue the pattern when their
    // lengths are whole tiles).
    static std::shared_ptr<Mesh> RoadSlab(float width = 5.0f, float length = 10.0f, float thickness = 0.2f,
                                          float tileLength = 5.0f);
    // A slab like RoadSlab whose top follows a profile: profile[i] = (z, y) of the top along the road, z
    // increasing; straight between the points, thickness deep everywhere. Flat-shaded facets.
    static std::shared_ptr<Mesh> ProfiledSlab(float width, const std::vector<Vector2>& profile,
                                              float thickness = 0.2f, float tileLength = 5.0f);
    // A gate frame standing on the origin: two posts and a top beam around an opening of width x height,
    // depth thick along z.
    static std::shared_ptr<Mesh> Gate(float width = 4.0f, float height = 3.0f, float postWidth = 0.3f,
                                      float depth = 0.3f);
    // A small pyramid of banknote bundles standing on the origin, about 1.2 x 0.45 x 0.6.
    static std::shared_ptr<Mesh> CashPile();

    // The stack shell: an upright tube from y = 0 to height around the y axis, with the two blend shapes.
    // At weights 0 the wall has no thickness (inner and outer radius both ShellInnerRadius). Three
    // sub-meshes, so a shell nested among others can leave out the walls they hide: ShellOuterWall,
    // ShellInnerWall and ShellCaps (the top and bottom rings).
    static std::shared_ptr<Mesh> StackShell(int segments = 32, float height = ShellHeight);
    // The pen's barrel: a prism with sides faces (6: hexagonal) standing on the origin, flat-shaded.
    static std::shared_ptr<Mesh> PenBody(float height = 2.0f, float radius = ShellInnerRadius, int sides = 6);
    // The pen tip: a cone with its point at the origin opening upwards to a base of radius
    // ShellInnerRadius at y = PenTipHeight (closed by a cap), with the two blend shapes widening the base.
    static std::shared_ptr<Mesh> PenTip(int segments = 32);
    // The knife: a flat blade in the xy plane, point at the origin, edges opening up to a back of
    // half-width ShellInnerRadius at y = PenTipHeight, spineThickness thick along z; the two blend shapes
    // widen the blade like the pen tip.
    static std::shared_ptr<Mesh> Knife(float spineThickness = 0.04f);
};
