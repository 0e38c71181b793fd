#pragma once
// A multicast event of the game's bus: an ordered list of handlers, each a two-pointer delegate (an
// instance and a function that calls one method on it). Subscribing stores two pointers and allocates
// nothing itself; the list's storage grows by doubling and keeps its capacity, so the subscribe and
// unsubscribe of every level's components reuse it.
//
// Raising calls the handlers synchronously, in the order they subscribed. While an event is being raised:
//   - a handler may raise this or any other event (nested raises are fine);
//   - a handler removed during the raise (itself or another) is not called by that raise any more;
//   - a handler added during the raise is first called by the next raise.
// Removed handlers leave a hole that is closed when the outermost raise of this event ends, so positions
// never shift under a running raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

template <class... Args> class GameEvent {
public:
    class Handler {
    public:
        using Function = void (*)(void* instance, Args... args);

        constexpr Handler() = default;
        constexpr Handler(void* instance, Function function) : _instance(instance), _function(function) {}

        // A handler that calls instance->Method(args...). Method may be const.
        template <auto Method, class T> static Handler Bind(T* instance) {
            static_assert(std::is_invocable_v<decltype(Method), T*, Args...>,
                          "the method cannot be called with this event's arguments");
            return Handler(const_cast<void*>(static_cast<const void*>(instance)), &CallMethod<Method, T>);
        }
        // A handler that calls a free function Fn(args...).
        template <auto Fn> static Handler Bind() {
            static_assert(std::is_invocable_v<decltype(Fn), Args...>,
                          "the function cannot be called with this event's arguments");
            return Handler(nullptr, &CallFunction<Fn>);
        }

        void operator()(Args... args) const { _function(_instance, args...); }
        explicit operator bool() const { return _function != nullptr; }
        friend bool operator==(const Handler&, const Handler&) = default;

    private:
        template <auto Method, class T> static void CallMethod(void* instance, Args... args) {
            std::invoke(Method, static_cast<T*>(instance), args...);
        }
        template <auto Fn> static void CallFunction(void*, Args... args) { std::invoke(Fn, args...); }

        void* _instance = nullptr;
        Function _function = nullptr;
    };

    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Appends a handler; the same handler may be added more than once and is then called once per add.
    void Subscribe(Handler handler) {
        if (!handler) return;
        if (_handlers.capacity() == 0) _handlers.reserve(InitialCapacity);
        _handlers.push_back(handler);
    }
    template <auto Method, class T> void Subscribe(T* instance) {
        Subscribe(Handler::template Bind<Method>(instance));
    }

    // Removes the most recently added handler for the same instance and method; nothing when none.
    void Unsubscribe(Handler handler) {
        if (!handler) return;
        for (size_t i = _handlers.size(); i-- > 0;) {
            if (!(_handlers[i] == handler)) continue;
            if (_raising > 0) {
                _handlers[i] = Handler();
                _hasHoles = true;
            } else {
                _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }
    template <auto Method, class T> void Unsubscribe(T* instance) {
        Unsubscribe(Handler::template Bind<Method>(instance));
    }

    GameEvent& operator+=(Handler handler) {
        Subscribe(handler);
        return *this;
    }
    GameEvent& operator-=(Handler handler) {
        Unsubscribe(handler);
        return *this;
    }

    // Calls every current handler in subscription order; does nothing without subscribers.
    void Invoke(Args... args) {
        RaiseScope scope(*this);
        const size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            Handler handler = _handlers[i]; // a copy: a handler may grow the list while it runs
            if (handler) handler(args...);
        }
    }

    bool empty() const { return size() == 0; }
    // Live handlers (holes left by a running raise are not counted).
    size_t size() const {
        size_t n = 0;
        for (const Handler& h : _handlers)
            n += static_cast<bool>(h);
        return n;
    }
    bool Contains(Handler handler) const {
        for (const Handler& h : _handlers)
            if (h == handler) return true;
        return false;
    }
    void Clear() {
        if (_raising > 0) {
            for (Handler& h : _handlers)
                h = Handler();
            _hasHoles = true;
        } else {
            _handlers.clear();
        }
    }

private:
    static constexpr size_t InitialCapacity = 8;

    struct RaiseScope {
        explicit RaiseScope(GameEvent& e) : event(e) { ++event._raising; }
        ~RaiseScope() {
            if (--event._raising == 0 && event._hasHoles) event.CloseHoles();
        }
        GameEvent& event;
    };

    void CloseHoles() {
        size_t w = 0;
        for (size_t r = 0; r < _handlers.size(); ++r)
            if (_handlers[r]) _handlers[w++] = _handlers[r];
        _handlers.resize(w);
        _hasHoles = false;
    }

    std::vector<Handler> _handlers;
    uint32_t _raising = 0;
    bool _hasHoles = false;
};

// One entry of a component's subscription list: how to add and how to remove one handler of one event
// for an instance of T. A component states its list once and both OnEnable and OnDisable walk it, so no
// handler can be subscribed without its unsubscribe (EventManager.h shows the pattern). Entries are
// constant data; the bus still stores two pointers per subscribed handler and nothing else.
template <class T> struct EventBinding {
    void (*Subscribe)(T* instance);
    void (*Unsubscribe)(T* instance);
};

namespace detail {
template <class Method> struct MethodOwner;
template <class R, class C, class... A> struct MethodOwner<R (C::*)(A...)> { using type = C; };
template <class R, class C, class... A> struct MethodOwner<R (C::*)(A...) const> { using type = C; };
template <class R, class C, class... A> struct MethodOwner<R (C::*)(A...) noexcept> { using type = C; };
template <class R, class C, class... A> struct MethodOwner<R (C::*)(A...) const noexcept> { using type = C; };
} // namespace detail

// The entry that binds Method (a member function of the component) to Event (a static GameEvent).
template <auto& Event, auto Method>
constexpr EventBinding<typename detail::MethodOwner<decltype(Method)>::type> BindEvent() {
    using T = typename detail::MethodOwner<decltype(Method)>::type;
    return {[](T* instance) { Event.template Subscribe<Method>(instance); },
            [](T* instance) { Event.template Unsubscribe<Method>(instance); }};
}

// Subscribes every entry, in list order.
template <class T, class U> void SubscribeAll(U* instance, std::span<const EventBinding<T>> bindings) {
    for (const EventBinding<T>& b : bindings)
        b.Subscribe(instance);
}
template <class T, class U, size_t N> void SubscribeAll(U* instance, const EventBinding<T> (&bindings)[N]) {
    SubscribeAll(instance, std::span<const EventBinding<T>>(bindings));
}
// Unsubscribes every entry of the same list.
template <class T, class U> void UnsubscribeAll(U* instance, std::span<const EventBinding<T>> bindings) {
    for (const EventBinding<T>& b : bindings)
        b.Unsubscribe(instance);
}
template <class T, class U, size_t N> void UnsubscribeAll(U* instance, const EventBinding<T> (&bindings)[N]) {
    UnsubscribeAll(instance, std::span<const EventBinding<T>>(bindings));
}
