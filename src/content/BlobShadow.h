#pragma once
// A soft dark disc on the road under its object: the cheap contact shadow (one blended disc of a few
// dozen triangles, no shadow map). Every LateUpdate the disc drops onto the road surface straight below
// the object (a ray down against the road layer), lies along that surface (flat on the road, tilted on
// a hill's slope, so its downhill half does not sink into the road), widens to the stack it carries and fades
// as the object rises; with no road below (off the edge, in the air over a gap) it hides. Given the body that
// casts it, the shadow goes for good once that body is destroyed (a beaten enemy falling apart).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>

class GameObject;
class Renderer;
class Transform;

class BlobShadow : public Behaviour {
public:
    // The disc's radius with nothing to measure, and how much wider than the measured stack it is.
    float baseRadius = 0.55f;
    float margin = 0.2f;
    // Height above the road at which the disc has faded out entirely.
    float fadeHeight = 6.0f;
    float opacity = 0.42f;
    // The disc's length along the road as a share of its width (a long, narrow block casts an oval).
    float lengthScale = 1.0f;
    // A renderer whose material's alpha the shadow follows (an obstacle fading out after a hit); may stay
    // empty.
    Ref<Renderer> fadeWith;
    // Whose children's drawn width sets the disc's radius (the stack holder); may stay empty.
    Ref<Transform> sizeFrom;

    // Puts a shadow on owner: the disc is a child object named "BlobShadow".
    static BlobShadow* Add(GameObject* owner, Transform* sizeFrom = nullptr, GameObject* castBy = nullptr);

    Transform* disc() const { return _disc.Get(); }

    // Beyond this distance from the main camera the fog has all but swallowed a shadow: it hides and
    // costs nothing (no ray).
    static constexpr float CullDistance = 90.0f;
    // The stack is measured again when its number of pieces changes, and otherwise every this many frames
    // (it widens slowly as it reshapes).
    static constexpr int MeasureEvery = 8;

protected:
    void LateUpdate() override;

private:
    float MeasuredRadius() const;
    bool FarFromTheView(const Vector3& position);
    Ref<Transform> _disc;
    Ref<Transform> _view;
    float _radius = 0.0f;
    int _measuredPieces = -1;
    int _framesToMeasure = 0;
    Ref<GameObject> _castBy;
    bool _hasCaster = false;
    // The last ray down: where it started, what it found, and the road's query version then.
    Vector3 _rayFrom{0.0f};
    uint64_t _roadVersion = 0;
    float _roadY = 0.0f;
    Vector3 _roadNormal{0.0f, 1.0f, 0.0f};
    bool _onRoad = false;
    bool _rayKnown = false;
    // Where the disc was last put, under which parent pose: a shadow under something still on a still road
    // would be put where it already lies, so it is left there. A copy starts without one (its disc is
    // another).
    struct Posed {
        Posed() = default;
        Posed(const Posed&) {}
        Posed& operator=(const Posed&) { return *this; }
        bool known = false;
        Vector3 at{0.0f};
        Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
        const Transform* parent = nullptr; // compared only
        uint64_t parentVersion = 0;
        uint64_t discVersion = 0;
    };
    Posed _posed;
};
