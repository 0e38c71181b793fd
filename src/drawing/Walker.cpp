/*
 * Replaces a walker's legs whenever a finished stroke arrives, and turns the hubs each frame.
 * LineCreated stores the strip, then NewObjectAdded hangs its start marker on one hub and a copy
 * on the other. Since the strip hangs below that marker, moving or destroying the marker takes
 * strip and shoe along.
 */
#include "drawing/Walker.h"

#include "drawing/CanvasLine.h"
#include "drawing/MeshMaker.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"

void Walker::LineStarted(MeshMaker*, CanvasLine*) {
    if (CanvasLine* previous = canvasLine.Get()) Destroy(previous->gameObject());
}

void Walker::LineCreated(MeshMaker* maker, CanvasLine* line) {
    if (maker != nullptr) {
        meshMaker = maker;
        NewObjectAdded();
    }
    if (line != nullptr) canvasLine = line;
}

// Without both hubs it returns before destroying anything, so the old legs stay.
void Walker::NewObjectAdded() {
    Transform* left = l.Get();
    Transform* right = r.Get();
    if (left == nullptr || right == nullptr) {
        Debug::Log("Please assign l and r variables");
        return;
    }
    if (Transform* old = ml.Get()) Destroy(old->gameObject());
    if (Transform* old = mr.Get()) Destroy(old->gameObject());
    MeshMaker* maker = meshMaker.Get();
    Transform* leg = maker->GetStartPoint();
    if (leg == nullptr) return;
    ml = leg;
    if (GameObject* shoeTemplate = shoe.Get()) {
        Transform* end = maker->GetEndPoint();
        const Vector3 at = end != nullptr ? end->position() : maker->transform()->position();
        GameObject* made = Instantiate(shoeTemplate, at, QuaternionIdentity(), nullptr);
        // The shoe joins the strip before the copy is made below, so the second leg gets its own
        // shoe without another spawn.
        made->transform()->SetParent(maker->transform(), true);
    }
    Transform* copy = Instantiate(leg->gameObject(), nullptr)->transform();
    // The copy is a finished leg: building it again would pull its marker back to the drawn points.
    if (MeshMaker* copied = copy->gameObject()->GetComponentInChildren<MeshMaker>(true))
        copied->drawOnStart = false;
    mr = copy;
    for (auto [legTransform, hub] : {std::pair{leg, left}, std::pair{copy, right}}) {
        // Dropping the world pose and zeroing the local one puts the stroke's start exactly on the
        // hub, wherever it was drawn.
        legTransform->SetParent(hub, false);
        legTransform->SetLocalPosition(Vec3::zero);
        legTransform->SetLocalEulerAngles(Vector3(90.0f, 90.0f, 0.0f));
        legTransform->SetLocalScale(Vec3::one);
    }
}

void Walker::Update() {
    const float degrees = spinSpeed * Time::DeltaTime();
    for (const Ref<Transform>& hub : {l, r})
        if (Transform* t = hub.Get()) t->Rotate(Vector3(degrees, 0.0f, 0.0f));
}
