#pragma once
// A small state machine for user-interface screens. The owner registers named states with what to do on
// entering (and leaving) them — show a panel, start tweens — and transitions between them whose
// conditions read the animator's parameters (triggers, bools, ints, floats). Game code then only fires
// parameters (SetTrigger("OpenGift")) or jumps to a state by name (Play("ScrollLeaderBoard")).
//
// Timing: parameters are read once per frame in LateUpdate (so a trigger set in Update, a routine or a
// button click takes effect in the same frame), or at once by Evaluate(). The first evaluation enters the
// default state (the first state added, unless SetDefaultState chose another). Each evaluation takes the
// first transition whose conditions all hold — transitions from any state first, then those from the
// current state, each group in the order added — and repeats, up to 8 transitions per evaluation.
// A transition consumes the triggers in its conditions; a trigger that no transition consumes stays set.
// A transition from any state never leads into the state that is already current. Play enters a state at
// once (leaving the current one, even when it is the same state) and runs its callbacks before returning;
// a state played from inside an exit callback replaces the one that was about to be entered.
//
// Parameters are declared with AddParameter or by a transition condition that names them; setting or
// reading an undeclared parameter, or one of another type, logs a warning and does nothing (reads 0).
// Copyable: the callbacks are copied as they are, so a callback capturing raw pointers still acts on the
// original objects in a copy made by Instantiate.
#include "platform/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Animator final : public Behaviour {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        ParameterType type = ParameterType::Trigger;
        Mode mode = Mode::If;
        float threshold = 0.0f;

        static Condition Trigger(std::string name) {
            return {std::move(name), ParameterType::Trigger, Mode::If, 0};
        }
        static Condition IsTrue(std::string name) {
            return {std::move(name), ParameterType::Bool, Mode::If, 0};
        }
        static Condition IsFalse(std::string name) {
            return {std::move(name), ParameterType::Bool, Mode::IfNot, 0};
        }
        static Condition Greater(std::string name, float v) {
            return {std::move(name), ParameterType::Float, Mode::Greater, v};
        }
        static Condition Less(std::string name, float v) {
            return {std::move(name), ParameterType::Float, Mode::Less, v};
        }
        static Condition IntEquals(std::string name, int v) {
            return {std::move(name), ParameterType::Int, Mode::Equals, static_cast<float>(v)};
        }
        static Condition IntNotEqual(std::string name, int v) {
            return {std::move(name), ParameterType::Int, Mode::NotEqual, static_cast<float>(v)};
        }
        static Condition IntGreater(std::string name, int v) {
            return {std::move(name), ParameterType::Int, Mode::Greater, static_cast<float>(v)};
        }
        static Condition IntLess(std::string name, int v) {
            return {std::move(name), ParameterType::Int, Mode::Less, static_cast<float>(v)};
        }
    };
    using StateCallback = std::function<void()>;
    // The source name of transitions that may leave any state.
    static constexpr std::string_view AnyState = "Any State";

    Animator() = default;
    Animator(const Animator& other) = default;

    // A stable hash of a parameter or state name (32-bit FNV-1a), for the int overloads.
    static int StringToHash(std::string_view name);

    // Declares a parameter (false / 0 to start). Declaring it again with the same type does nothing.
    void AddParameter(std::string_view name, ParameterType type);
    bool HasParameter(std::string_view name) const;
    // Adds a state; adding a name twice replaces its callbacks.
    void AddState(std::string_view name, StateCallback onEnter = {}, StateCallback onExit = {});
    bool HasState(std::string_view name) const;
    void SetDefaultState(std::string_view name);
    // from is a state name or AnyState. Unknown states are refused with a warning.
    void AddTransition(std::string_view from, std::string_view to, std::vector<Condition> conditions);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;

    // Enters a state at once. Unknown names log a warning and change nothing.
    void Play(std::string_view stateName);
    // Empty before the first state was entered.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Runs the transitions now (see the header note); LateUpdate does it every frame.
    void Evaluate();

protected:
    void LateUpdate() override;

private:
    struct Parameter {
        std::string name;
        ParameterType type;
        bool boolValue = false; // bools and triggers
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct State {
        std::string name;
        StateCallback onEnter;
        StateCallback onExit;
    };
    struct ResolvedCondition {
        int hash;
        Condition condition;
    };
    struct Transition {
        int from; // state index, -1 for any state
        int to;
        std::vector<ResolvedCondition> conditions;
    };

    Parameter* Find(int hash, ParameterType type, const char* operation);
    const Parameter* Find(int hash, ParameterType type, const char* operation) const;
    int StateIndex(std::string_view name) const;
    bool Holds(const ResolvedCondition& c) const;
    const Transition* NextTransition() const;
    void Enter(int state);

    std::unordered_map<int, Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _defaultState = -1;
    int _current = -1;
};
