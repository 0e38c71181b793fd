#pragma once
// Process-wide state, put back as a fresh launch has it. Every static that outlives a scene registers,
// beside its own definition, the hook that resets it, so one call resets them all and no hand-kept list
// can miss one:
//
//   class Clock {
//       static inline double _now = 0.0;
//       static inline const bool _resetHook =
//           ProcessReset::Register(ProcessReset::Phase::State, "Clock", [] { _now = 0.0; });
//   };
//
// ResetAll runs the hooks phase by phase, in registration order within a phase. Registration happens
// during static initialisation; a hook must not register another one.
#include <string>
#include <vector>

class ProcessReset {
public:
    // Objects go first, while the bus and the services their OnDisable/OnDestroy reach still stand; then
    // the bus, the stores, the services, and last the plain values.
    enum class Phase { Objects = 0, Bus = 1, Storage = 2, Services = 3, State = 4 };
    using Hook = void (*)();

    // Returns true, so that it can initialise a static flag. name is for diagnostics and must outlive the
    // program (a string literal).
    static bool Register(Phase phase, const char* name, Hook hook);
    // Runs every registered hook.
    static void ResetAll();
    // The registered hooks' names, in the order ResetAll runs them.
    static std::vector<std::string> Names();
};
