#pragma once
// What subscribing to an Event hands back: the subscription itself, owned by
// the subscriber. Ending the connection (or destroying it, normally with the
// subscriber it is a member of) removes the listener, so no handler outlives
// the object it calls, whatever order the two are torn down in. An event that
// dies first leaves its connections harmless: they find it gone and do
// nothing.
//
// Events and connections belong to one thread (the main one).
#include <memory>
#include <utility>

namespace engine {

namespace event_detail {

/// The listener list an event shares with its connections.
class ListenerList {
 public:
  virtual ~ListenerList() = default;
  virtual void Remove(int id) = 0;
  virtual bool Contains(int id) const = 0;
};

}  // namespace event_detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<event_detail::ListenerList> list, int id)
      : list_(std::move(list)), id_(id) {}
  ~Connection() { Disconnect(); }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept
      : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      list_ = std::move(other.list_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }

  /// Removes the listener; nothing when it is already gone or never was.
  void Disconnect() {
    if (id_ == 0) return;
    if (auto list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  /// Whether the listener is still there to be called.
  bool connected() const {
    if (id_ == 0) return false;
    auto list = list_.lock();
    return list && list->Contains(id_);
  }

 private:
  std::weak_ptr<event_detail::ListenerList> list_;
  int id_ = 0;
};

}  // namespace engine
