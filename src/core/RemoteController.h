#pragma once
// The level's remote tuning values, read once when the component is created (each level scene reads
// them again). The fields and their built-in defaults are RemoteTuning's.
#include "core/MonoSingleton.h"
#include "core/RemoteTuning.h"

class RemoteController : public MonoSingleton<RemoteController>, public RemoteTuning {
public:
    // The live controller's values, or the built-in defaults while there is none.
    static const RemoteTuning& Values();

protected:
    void Awake() override;
};
