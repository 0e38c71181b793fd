#pragma once
// Marks a stack piece that has not joined a stack yet.
#include "platform/Component.h"

class Collectable : public Behaviour {
public:
    // Marks the piece as in a stack and removes this component (the object stays as a stack piece).
    void JoinStack();
    bool isInStack() const { return _isInStack; }

private:
    bool _isInStack = false;
};
