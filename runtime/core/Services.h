#pragma once
// What a scene's components use from the rest of the game (the log, the clock, the store, the
// graphics, the audio...), provided by whoever builds the scene: the engine, or a test that
// provides only what its subsystem uses. Looked up by type, so the scene names none of them.
// Main thread only.
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace qt {

class Services {
public:
    template <class T>
    void Provide(T& service) {
        for (auto& [key, at] : entries_)
            if (key == Key<T>()) {
                at = &service;
                return;
            }
        entries_.emplace_back(Key<T>(), &service);
    }
    template <class T>
    T* Find() const {
        for (const auto& [key, at] : entries_)
            if (key == Key<T>()) return static_cast<T*>(at);
        return nullptr;
    }
    // A service nobody provided is a fault in the set-up, not something to carry on from.
    template <class T>
    T& Get() const {
        if (T* service = Find<T>()) return *service;
        std::fprintf(stderr, "a component asked for a service that was not provided\n");
        std::abort();
    }

private:
    // One address per type, which also works for a type this file never sees defined.
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, void*>> entries_;
};

}  // namespace qt
