#pragma once
// Switches off the renderers of stretches of road-side geometry (scenery, kerbs and paint) that lie
// wholly behind the main camera or past the distance at which the fog has swallowed everything, and on
// again as they come into range. On the holder of the stretches; each child's z range is taken from
// its mesh's bounds when the holder wakes. The renderer draws every item it is given, so this is the
// one place such geometry is culled.
#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

class MeshRenderer;
class Transform;

class StretchCulling : public Behaviour {
public:
    // Seen from this far behind the camera (the view looks down and forward) to this far ahead.
    static constexpr float Behind = 15.0f;
    static constexpr float Ahead = 140.0f;

    int shownCount() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Stretch {
        Ref<MeshRenderer> renderer;
        float z0, z1;
    };
    std::vector<Stretch> _stretches;
    Ref<Transform> _view;
};
