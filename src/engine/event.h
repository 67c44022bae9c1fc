#pragma once
// A list of listeners called in the order they were added (button clicks,
// value changes, dialogs opening and closing). A listener may add or remove
// listeners while it runs: one added is called from the next Invoke on, one
// removed is not called again, not even later in the same Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns a token for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(nextToken_, std::move(listener));
    return nextToken_++;
  }
  void RemoveListener(int token) {
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  bool hasListeners() const { return !listeners_.empty(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const auto& [token, listener] : snapshot) {
      if (listener && Contains(token)) listener(args...);
    }
  }

 private:
  bool Contains(int token) const {
    for (const auto& l : listeners_) {
      if (l.first == token) return true;
    }
    return false;
  }

  std::vector<std::pair<int, Listener>> listeners_;
  int nextToken_ = 1;
};

}  // namespace engine
