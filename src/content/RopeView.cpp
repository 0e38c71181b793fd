/*
 * Each drawn frame, hands the rope's strands to the child lines in child order, and skips this
 * while a frozen rope keeps its position and link count.
 */
#include "content/RopeView.h"

#include "platform/GameObject.h"
#include "platform/graphics/FrameDrawing.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Rope.h"

void RopeView::Awake() {
    _rope = GetComponent<Rope>();
}

void RopeView::LateUpdate() {
    // The lines are only looked at: with nothing drawing the frames they wait for the first drawn one.
    if (!FrameDrawing::Active()) return;
    Rope* rope = _rope.Get();
    if (!rope || !rope->built()) return;
    const bool frozen = !rope->simulating();
    const Vector3 at = transform()->position();
    // _drawnFrozen describes the last draw, so the first frame after freezing still draws and the
    // lines end on the resting pose.
    if (frozen && _drawnFrozen && _drawnLinks == rope->linkCount() && at == _drawnAt) return;
    _drawnFrozen = frozen;
    _drawnLinks = rope->linkCount();
    _drawnAt = at;
    std::vector<std::vector<Vector3>> strands = rope->Strands();
    size_t next = 0;
    for (Transform* child : transform()->children()) {
        auto* line = child->gameObject()->GetComponent<LineRenderer>();
        if (!line) continue;
        // Each strand is moved out once, as next advances with every line found.
        line->SetPositions(next < strands.size() ? std::move(strands[next]) : std::vector<Vector3>());
        ++next;
    }
}
