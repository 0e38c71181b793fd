#pragma once
// A list of listeners that a widget calls in the order they were added (a button's click, a slider's
// new value). Copyable, so widgets holding one can be copied by Instantiate; note that a listener that
// captured raw pointers or references still points at the original objects after a copy (capture Refs
// or look objects up when the listener runs if the copy must act on itself).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint32_t;

    // Returns an id for RemoveListener; an empty function is not added and returns 0.
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        _entries.push_back({_nextId, std::move(listener)});
        return _nextId++;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->id == id) {
                _entries.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { _entries.clear(); }
    size_t listenerCount() const { return _entries.size(); }

    // Calls the listeners present when the call starts; adding or removing listeners from inside a
    // listener takes effect from the next Invoke.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot)
            e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> _entries;
    ListenerId _nextId = 1;
};
