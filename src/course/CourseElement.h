#pragma once
// Base of the course elements the runner meets. Trigger contacts are not handled inside the physics
// pass: each element queues its contacts, and once the frame's physics is done they are handled in one
// fixed order, so that a replay gives the same result whatever order the physics reported them in
// (which follows object ids, and ids are reused after a restart):
//   1. the element nearer the course start (lower world z) first, as the runner meets it;
//   2. at the same z, by kind (Kind below): what changes the runner's lane and speed, then what changes
//      its count (fights, hazards, bridges), then what reads the count or carries the runner;
//   3. then by world x, then in the order the contacts were reported.
// Exits are delivered at once (the physics pass reports every exit of a step before its enters).
// Pickups act inside the physics pass, before every queued contact of their frame.
#include "platform/Component.h"

class Collider;

class CourseElement : public Behaviour {
public:
    enum class Kind { Divider, SpeedRoad, Bridge, Enemy, Obstacle, Bumper, Gate, JumpPad, Swing };

    // Handles every queued contact now (the frame system does this after the physics step; tests of the
    // order may call it directly). Contacts whose element or other collider is gone are dropped.
    static void HandleQueuedContacts();

protected:
    explicit CourseElement(Kind kind) : _kind(kind) {}
    CourseElement(const CourseElement&) = default;

    // The contact, delivered in the fixed order.
    virtual void OnContact(Collider& other) = 0;
    void OnTriggerEnter(Collider& other) final;

private:
    Kind _kind;
};
