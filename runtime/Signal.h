#pragma once
// A list of listeners that a UI control calls (a button's click, a toggle's value change).
// Scenes bind operations to it: `button->onClick = [script] { script->PauseButton_OnClick(); }`
// replaces the listeners, AddListener adds one. Listeners added during a call run next time.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qt {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Signal>>>
    Signal& operator=(F&& listener) {
        listeners_.clear();
        AddListener(std::forward<F>(listener));
        return *this;
    }

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Listener> calling = listeners_;  // a listener may rebind the signal
        for (const Listener& l : calling) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace qt
