/*
 * Flags the piece as joined, then destroys this component alone, keeping its object.
 */
#include "course/Collectable.h"

#include "platform/GameObject.h"

void Collectable::JoinStack() {
    _isInStack = true;
    Destroy(this);
}
