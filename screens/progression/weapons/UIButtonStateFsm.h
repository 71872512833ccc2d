#pragma once

#include "engine/base/OrderedMap.h"
#include "screens/progression/weapons/IFuncButtonState.h"

namespace Tarnwood {

/// A state machine over button faces keyed by T: at most one registered state is current. The states are owned
/// elsewhere (scene objects beside the machine's owner) and must outlive the machine.
///
/// AddState of a key already present throws std::invalid_argument and StartState of a key never added throws
/// std::out_of_range, as the dictionary underneath does; ChangeState ignores an unknown key.
template <class T> class UIButtonStateFsm
{
public:
    /// The key of the current state, T{} while none is current.
    T CurrentStateId() const { return _currentStateId; }
    /// The current state, or null.
    IFuncButtonState* CurrentState() const { return _currentState; }
    /// Whether `id` is registered.
    bool HasState(T id) const { return _stateDic.ContainsKey(id); }
    /// Number of registered states.
    int StateCount() const { return static_cast<int>(_stateDic.Count()); }

    /// Registers `state` under `id`; throws std::invalid_argument when `id` is present.
    void AddState(T id, IFuncButtonState* state) { _stateDic.Add(id, state); }
    /// Makes `id` current and enters it, without leaving the state that was current; throws std::out_of_range for
    /// an unknown `id`.
    void StartState(T id)
    {
        IFuncButtonState* state = _stateDic.At(id);
        _currentStateId = id;
        _currentState = state;
        if (state != nullptr) {
            state->Enter();
        }
    }
    /// Leaves the current state and enters `id`; nothing when `id` is current or not registered.
    void ChangeState(T id)
    {
        if (id == _currentStateId) {
            return;
        }
        IFuncButtonState* const* next = _stateDic.Find(id);
        if (next == nullptr) {
            return;
        }
        if (_currentState != nullptr) {
            _currentState->Exit();
        }
        _currentStateId = id;
        _currentState = *next;
        if (_currentState != nullptr) {
            _currentState->Enter();
        }
    }
    /// Leaves the current state, if any; then no state is current.
    void StopState()
    {
        if (_currentState == nullptr) {
            return;
        }
        _currentState->Exit();
        _currentState = nullptr;
        _currentStateId = T{};
    }
    /// StopState, then forgets every state.
    void ClearState()
    {
        StopState();
        _stateDic.Clear();
    }

private:
    engine::OrderedMap<T, IFuncButtonState*> _stateDic;
    T _currentStateId{};
    IFuncButtonState* _currentState = nullptr;
};

} // namespace Tarnwood
