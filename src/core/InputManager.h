#pragma once
// A level scene's input holder. It has no behaviour of its own: swerve input lives with the runner.
#include "platform/Component.h"

class InputManager : public Behaviour {};
