#pragma once
// A list of listeners that can be added and removed while it is being raised.
// Dialogs and the dialog controller use it for their open/close events, where
// a listener often removes itself or adds another from inside the call.
#include <functional>
#include <utility>
#include <vector>

namespace framework {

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
  bool hasListeners() const { return !listeners_.empty(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Calls every listener present when the raise began, skipping those removed
  /// by an earlier listener of the same raise.
  void Invoke(Args... args) {
    auto snapshot = listeners_;
    for (auto& [token, fn] : snapshot) {
      if (!Contains(token)) continue;
      fn(args...);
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

}  // namespace framework
