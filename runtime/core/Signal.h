#pragma once
// A list of listeners that a UI control calls (a button's click, a toggle's value change).
// Scenes bind operations to it: `button->onClick = [script] { script->PauseButton_OnClick(); }`
// replaces the listeners, AddListener adds one and returns a token that RemoveListener takes
// (how a component unsubscribes on disable). Listeners added or removed during a call take
// effect next time.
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

    // 0 (and nothing added) for an empty listener.
    size_t AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void RemoveListener(size_t token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> calling = listeners_;  // a listener may rebind the signal
        for (const Entry& e : calling) e.listener(args...);
    }

private:
    struct Entry {
        size_t token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    size_t lastToken_ = 0;
};

}  // namespace qt
