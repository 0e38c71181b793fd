/*
 * Rotates in proportion to frame time, so the frame rate doesn't matter.
 */
#include "content/Spinner.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void Spinner::Update() { transform()->Rotate(Vector3(0.0f, degreesPerSecond * Time::DeltaTime(), 0.0f), true); }
