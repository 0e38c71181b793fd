/*
 * Gives access to the live controller's tuning values, filled once in Awake, or to a shared
 * default set.
 */
#include "core/RemoteController.h"

#include "platform/services/Services.h"

const RemoteTuning& RemoteController::Values() {
    // The reference points into the controller itself, so do not hold it beyond that object's
    // life.
    if (const RemoteController* live = Instance()) return *live;
    static const RemoteTuning defaults;
    return defaults;
}

void RemoteController::Awake() {
    ReadFrom(Services::Analytics());
}
