#pragma once
// Base of the scene singletons: one T lives in the loaded scenes and is reached through T::Instance().
// The instance is looked up on first use and again whenever the one found has been destroyed, so each
// level scene gets its own and an object kept across loads is found once and kept.
#include "platform/GameObject.h"
#include "platform/Object.h"

template <class T> class MonoSingleton : public Behaviour {
public:
    // The first active T in the loaded scenes, or nullptr when there is none. Costs a scene search only
    // while no live instance is known.
    static T* Instance() {
        T* current = _instance.Get();
        if (!current) {
            current = FindObjectOfType<T>();
            _instance = current;
        }
        return current;
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton&) = default;

private:
    static inline Ref<T> _instance;
};
