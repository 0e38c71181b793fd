#pragma once
// A move-only callable with an inline buffer, for tween callbacks, getters and setters. A callable of at
// most Capacity bytes (three pointers by default: `this`, a Ref and a float fit) that is nothrow-movable is
// stored in place and costs no heap allocation; a larger one is moved to the heap once, when it is stored.
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature, std::size_t Capacity = 3 * sizeof(void*)> class TweenDelegate;

template <class R, class... Args, std::size_t Capacity> class TweenDelegate<R(Args...), Capacity> {
    static_assert(Capacity >= sizeof(void*), "the buffer must hold at least a pointer");

public:
    // Whether a callable of type F is kept in the inline buffer.
    template <class F>
    static constexpr bool
        StoresInline = sizeof(F) <= Capacity &&
                       alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;

    TweenDelegate() noexcept = default;
    TweenDelegate(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenDelegate> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) TweenDelegate(F&& f) {
        Assign(std::forward<F>(f));
    }

    TweenDelegate(TweenDelegate&& other) noexcept { MoveFrom(other); }
    TweenDelegate& operator=(TweenDelegate&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenDelegate(const TweenDelegate&) = delete;
    TweenDelegate& operator=(const TweenDelegate&) = delete;
    ~TweenDelegate() { Reset(); }

    explicit operator bool() const noexcept { return _invoke != nullptr; }

    // Calling an empty delegate is undefined; test it first.
    R operator()(Args... args) const { return _invoke(_storage, std::forward<Args>(args)...); }

    // The call part of a delegate alone (no destructor), for a copy kept next to the data a tight loop
    // reads. It is only as valid as the delegate it was made from.
    struct Bound {
        R operator()(Args... args) const { return invoke(storage, std::forward<Args>(args)...); }

        R (*invoke)(void*, Args...);
        alignas(void*) mutable unsigned char storage[Capacity];
    };

    // A Bound that owns its callable's bytes, when the callable is stored in place and trivially copyable
    // (then the copy may be called instead of this delegate, which need not be kept); otherwise one that
    // calls this delegate, which must stay where it is.
    Bound Bind() const noexcept {
        Bound bound{};
        if (_invoke && !_manage) {
            bound.invoke = _invoke;
            std::memcpy(bound.storage, _storage, Capacity);
        } else {
            const TweenDelegate* self = this;
            bound.invoke = [](void* s, Args... args) -> R {
                const TweenDelegate* d;
                std::memcpy(&d, s, sizeof d);
                return (*d)(std::forward<Args>(args)...);
            };
            std::memcpy(bound.storage, &self, sizeof self);
        }
        return bound;
    }

    void Reset() noexcept {
        if (_manage) _manage(Op::Destroy, _storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    enum class Op { Move, Destroy };
    using Invoker = R (*)(void*, Args...); // by value: the tween engine passes pointers and scalars
    // Null for trivially copyable inline callables: those move by copying bytes and need no destructor.
    using Manager = void (*)(Op, void* self, void* source);

    template <class F> void Assign(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (StoresInline<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _invoke = [](void* s, Args... args) -> R {
                return std::invoke(*std::launder(static_cast<Fn*>(s)), std::forward<Args>(args)...);
            };
            if constexpr (!(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>)) {
                _manage = [](Op op, void* self, void* source) {
                    Fn* fn = std::launder(static_cast<Fn*>(op == Op::Move ? source : self));
                    if (op == Op::Move) ::new (self) Fn(std::move(*fn));
                    fn->~Fn();
                };
            }
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            std::memcpy(_storage, &heap, sizeof heap);
            _invoke = [](void* s, Args... args) -> R {
                Fn* fn;
                std::memcpy(&fn, s, sizeof fn);
                return std::invoke(*fn, std::forward<Args>(args)...);
            };
            _manage = [](Op op, void* self, void* source) {
                if (op == Op::Move) {
                    std::memcpy(self, source, sizeof(Fn*));
                } else {
                    Fn* fn;
                    std::memcpy(&fn, self, sizeof fn);
                    delete fn;
                }
            };
        }
    }

    void MoveFrom(TweenDelegate& other) noexcept {
        if (!other._invoke) return;
        if (other._manage)
            other._manage(Op::Move, _storage, other._storage);
        else
            std::memcpy(_storage, other._storage, Capacity);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(void*) mutable unsigned char _storage[Capacity];
    Invoker _invoke = nullptr;
    Manager _manage = nullptr;
};
