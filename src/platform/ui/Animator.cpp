/*
 * Runs a state machine whose states are just names with enter and exit callbacks. Setters store
 * parameter values under the hash of their name; Evaluate then looks for a transition whose
 * conditions hold, clears the triggers it used and lets Enter switch states. States must be added
 * before the transitions that name them, since transitions keep state indices. An index of -1
 * means no current state, no default state or, as a transition's source, any state.
 */
#include "platform/ui/Animator.h"

#include "platform/Debug.h"

#include <cstdint>

namespace {
const char* TypeName(Animator::ParameterType type) {
    switch (type) {
    case Animator::ParameterType::Float:
        return "float";
    case Animator::ParameterType::Int:
        return "int";
    case Animator::ParameterType::Bool:
        return "bool";
    case Animator::ParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// Bounds the chain of transitions in one Evaluate. Two states whose transitions to each other both
// hold would otherwise switch forever; here they stop after 8 and go on at the next call.
constexpr int MaxTransitionsPerEvaluation = 8;
} // namespace

// 32-bit FNV-1a over the bytes of the name; the unsigned multiplication is meant to wrap. The same
// name gives the same hash for every Animator, so callers can compute it once and keep it.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 would otherwise widen to 0xFFFFFFE9 and change
        // the upper bits too.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // Hashes of 2^31 and above come out negative, so a negative hash is ordinary and no sign of an
    // error.
    return static_cast<int>(h);
}

// Declaring a parameter again keeps its first type and its current value; a different type only
// earns a warning.
void Animator::AddParameter(std::string_view name, ParameterType type) {
    int hash = StringToHash(name);
    auto it = _parameters.find(hash);
    if (it != _parameters.end()) {
        if (it->second.type != type)
            Debug::LogWarning("Animator on '" + this->name() + "': parameter '" + std::string(name) +
                              "' is already a " + TypeName(it->second.type) + ", not a " + TypeName(type));
        return;
    }
    _parameters.emplace(hash, Parameter{std::string(name), type});
}

bool Animator::HasParameter(std::string_view name) const {
    return _parameters.count(StringToHash(name)) != 0;
}

// Adding a known name replaces both callbacks in place, so its index, and the transitions holding
// it, stay valid.
void Animator::AddState(std::string_view name, StateCallback onEnter, StateCallback onExit) {
    int index = StateIndex(name);
    if (index >= 0) {
        _states[static_cast<size_t>(index)].onEnter = std::move(onEnter);
        _states[static_cast<size_t>(index)].onExit = std::move(onExit);
        return;
    }
    _states.push_back({std::string(name), std::move(onEnter), std::move(onExit)});
    // The first state added becomes the default until SetDefaultState picks another.
    if (_defaultState < 0) _defaultState = 0;
}

bool Animator::HasState(std::string_view name) const {
    return StateIndex(name) >= 0;
}

void Animator::SetDefaultState(std::string_view name) {
    int index = StateIndex(name);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + this->name() + "': no state '" + std::string(name) +
                          "' to make default");
        return;
    }
    _defaultState = index;
}

void Animator::AddTransition(std::string_view from, std::string_view to, std::vector<Condition> conditions) {
    // -1 stands both for AnyState and for a name not found, so the check below compares the name
    // again to tell them apart.
    int source = from == AnyState ? -1 : StateIndex(from);
    int target = StateIndex(to);
    if ((source < 0 && from != AnyState) || target < 0) {
        Debug::LogWarning("Animator on '" + this->name() + "': transition " + std::string(from) + " -> " +
                          std::string(to) + " names a state that does not exist");
        return;
    }
    Transition t{source, target, {}};
    for (Condition& c : conditions) {
        // Declares the parameter if needed, so transitions can be set up without separate
        // AddParameter calls.
        AddParameter(c.parameter, c.type);
        // Must come before the move below, which may empty the condition's parameter name.
        int hash = StringToHash(c.parameter);
        t.conditions.push_back({hash, std::move(c)});
    }
    _transitions.push_back(std::move(t));
}

Animator::Parameter* Animator::Find(int hash, ParameterType type, const char* operation) {
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(hash, type, operation));
}

// Returns null, after a warning, for an unknown hash or a wrong type. Setters then change nothing,
// and getters fall back to false or 0.
const Animator::Parameter* Animator::Find(int hash, ParameterType type, const char* operation) const {
    auto it = _parameters.find(hash);
    if (it == _parameters.end()) {
        Debug::LogWarning("Animator on '" + name() + "': " + operation +
                          " on a parameter that does not exist (hash " + std::to_string(hash) + ")");
        return nullptr;
    }
    if (it->second.type != type) {
        Debug::LogWarning("Animator on '" + name() + "': " + operation + " on '" + it->second.name +
                          "', which is a " + TypeName(it->second.type));
        return nullptr;
    }
    return &it->second;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger is called;
// setting it twice before that counts once.
void Animator::SetTrigger(int hash) {
    if (Parameter* p = Find(hash, ParameterType::Trigger, "SetTrigger")) p->boolValue = true;
}

void Animator::ResetTrigger(int hash) {
    if (Parameter* p = Find(hash, ParameterType::Trigger, "ResetTrigger")) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(StringToHash(name), ParameterType::Trigger, "IsTriggerSet");
    return p && p->boolValue;
}

void Animator::SetBool(int hash, bool value) {
    if (Parameter* p = Find(hash, ParameterType::Bool, "SetBool")) p->boolValue = value;
}

bool Animator::GetBool(int hash) const {
    const Parameter* p = Find(hash, ParameterType::Bool, "GetBool");
    return p && p->boolValue;
}

void Animator::SetInteger(int hash, int value) {
    if (Parameter* p = Find(hash, ParameterType::Int, "SetInteger")) p->intValue = value;
}

int Animator::GetInteger(int hash) const {
    const Parameter* p = Find(hash, ParameterType::Int, "GetInteger");
    return p ? p->intValue : 0;
}

void Animator::SetFloat(int hash, float value) {
    if (Parameter* p = Find(hash, ParameterType::Float, "SetFloat")) p->floatValue = value;
}

float Animator::GetFloat(int hash) const {
    const Parameter* p = Find(hash, ParameterType::Float, "GetFloat");
    return p ? p->floatValue : 0.0f;
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reference may point into the state list, so don't keep it across AddState. With no current
// state it is a shared empty string.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return _current >= 0 ? _states[static_cast<size_t>(_current)].name : none;
}

bool Animator::Holds(const ResolvedCondition& rc) const {
    auto it = _parameters.find(rc.hash);
    // A condition on a parameter re-declared with another type never holds.
    if (it == _parameters.end() || it->second.type != rc.condition.type) return false;
    const Parameter& p = it->second;
    const Condition& c = rc.condition;
    using Mode = Condition::Mode;
    switch (p.type) {
    case ParameterType::Trigger:
    case ParameterType::Bool:
        // Every mode but IfNot asks for true.
        return c.mode == Mode::IfNot ? !p.boolValue : p.boolValue;
    case ParameterType::Int: {
        // The fraction is dropped, so a threshold of 2.7 acts as 2 and Greater first holds at 3.
        int threshold = static_cast<int>(c.threshold);
        switch (c.mode) {
        case Mode::Greater:
            return p.intValue > threshold;
        case Mode::Less:
            return p.intValue < threshold;
        case Mode::NotEqual:
            return p.intValue != threshold;
        default:
            return p.intValue == threshold;
        }
    }
    case ParameterType::Float:
        // Every mode but Less means greater, and both are strict: a value equal to the threshold
        // satisfies neither.
        return c.mode == Mode::Less ? p.floatValue < c.threshold : p.floatValue > c.threshold;
    }
    return false;
}

const Animator::Transition* Animator::NextTransition() const {
    // A transition without conditions always holds.
    auto allHold = [this](const Transition& t) {
        for (const ResolvedCondition& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    };
    // Any-state transitions come before those of the current state, and within each group the one
    // added first wins. Skipping the current state as a target keeps a condition that stays true
    // from re-entering it again and again.
    for (const Transition& t : _transitions)
        if (t.from < 0 && t.to != _current && allHold(t)) return &t;
    for (const Transition& t : _transitions)
        if (t.from >= 0 && t.from == _current && allHold(t)) return &t;
    return nullptr;
}

void Animator::Enter(int state) {
    // Callbacks may add states or play others, so they are copied before they run.
    if (_current >= 0) {
        StateCallback onExit = _states[static_cast<size_t>(_current)].onExit;
        // Cleared before the callback, so that a Play inside it finds no current state and doesn't
        // run the same exit callback again.
        _current = -1;
        if (onExit) onExit();
        if (_current >= 0) return; // the exit callback played another state, which wins
    }
    // Set before the enter callback, so that a Play inside it leaves this state properly, exit
    // callback included.
    _current = state;
    StateCallback onEnter = _states[static_cast<size_t>(state)].onEnter;
    if (onEnter) onEnter();
}

void Animator::Play(std::string_view stateName) {
    int index = StateIndex(stateName);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + name() + "': no state '" + std::string(stateName) + "' to play");
        return;
    }
    Enter(index);
}

void Animator::Evaluate() {
    // The default state is entered here rather than when it is added; a Play before the first
    // evaluation takes its place.
    if (_current < 0 && _defaultState >= 0) Enter(_defaultState);
    for (int i = 0; i < MaxTransitionsPerEvaluation; ++i) {
        const Transition* t = NextTransition();
        if (!t) return;
        // Copied because Enter runs callbacks that may add transitions and leave t dangling. The
        // triggers are cleared first for the same reason, and so that a trigger set by a callback
        // survives for the next pass.
        int target = t->to;
        for (const ResolvedCondition& c : t->conditions)
            if (c.condition.type == ParameterType::Trigger) _parameters[c.hash].boolValue = false;
        Enter(target);
    }
}

void Animator::LateUpdate() {
    Evaluate();
}
