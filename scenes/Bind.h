#pragma once
// Binds a UI control to a component's operation through a weak handle, so a press after
// the component is gone does nothing.
#include <functional>

#include "runtime/core/Ref.h"

template <class T>
std::function<void()> Bind(T* target, void (T::*operation)()) {
    qt::Ref<T> ref(target);
    return [ref, operation] {
        if (T* t = ref.Get()) (t->*operation)();
    };
}

template <class T>
std::function<void()> Bind(T* target, void (T::*operation)(int), int argument) {
    qt::Ref<T> ref(target);
    return [ref, operation, argument] {
        if (T* t = ref.Get()) (t->*operation)(argument);
    };
}
