#pragma once
// A list of listeners called in the order they were added (button clicks,
// value changes, dialogs opening and closing, advert outcomes).
//
// Subscribe with Connect: the Connection it returns is the subscription, kept
// as a member of the subscriber so it ends with it (see connection.h). Every
// listener that calls into another object subscribes that way. AddListener is
// for a listener that may live as long as the event, one that calls only what
// the event's own object tree holds (a button wired to the dialog it is part
// of), and is removed with its token.
//
// A listener may add or remove listeners, or destroy the event itself, while
// it runs. One removed is not called again, not even later in the same Invoke;
// one added is first called by the next Invoke that starts (a nested one
// included), never by the Invoke already running. Invoke walks the list in
// place: removals made while it runs only mark the entry, and the list is
// compacted when the outermost Invoke ends.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/connection.h"

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  /// A call running when the event dies calls no one after the listener
  /// that ended it; the connections find their listeners gone.
  ~Event() { list_->RemoveAll(); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Subscribes `listener` until the returned connection ends.
  [[nodiscard]] Connection Connect(Listener listener) {
    return Connection(list_, list_->Add(std::move(listener)));
  }
  /// Adds a listener that stays until RemoveListener; returns its token.
  int AddListener(Listener listener) { return list_->Add(std::move(listener)); }
  void RemoveListener(int token) { list_->Remove(token); }
  void RemoveAllListeners() { list_->RemoveAll(); }
  int listenerCount() const { return list_->live(); }
  bool hasListeners() const { return list_->live() > 0; }

  void Invoke(Args... args) const {
    // Held for the call, so a listener that destroys the event's owner does
    // not pull the list from under the loop.
    std::shared_ptr<List> list = list_;
    list->Call(args...);
  }

 private:
  class List final : public event_detail::ListenerList {
   public:
    int Add(Listener listener) {
      entries_.push_back({nextId_, std::move(listener), true});
      ++live_;
      return nextId_++;
    }
    void Remove(int id) override {
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->id != id || !it->live) continue;
        Drop(it);
        return;
      }
    }
    bool Contains(int id) const override {
      for (const Entry& e : entries_) {
        if (e.id == id) return e.live;
      }
      return false;
    }
    void RemoveAll() {
      if (depth_ == 0) {
        entries_.clear();
      } else {
        for (Entry& e : entries_) e.live = false;
        dead_ = entries_.size();
      }
      live_ = 0;
    }
    int live() const { return live_; }

    void Call(Args&... args) {
      // Entries added during the call go to the back; a deque keeps the ones
      // being walked (and the listener running) where they are.
      const size_t count = entries_.size();
      ++depth_;
      struct Leave {
        List& list;
        ~Leave() {
          if (--list.depth_ == 0 && list.dead_ > 0) list.Compact();
        }
      } leave{*this};
      for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.live && e.listener) e.listener(args...);
      }
    }

   private:
    struct Entry {
      int id;
      Listener listener;
      bool live;
    };

    void Drop(typename std::deque<Entry>::iterator it) {
      --live_;
      if (depth_ == 0) {
        entries_.erase(it);
      } else {
        // The listener may be the one running: it is destroyed after the call.
        it->live = false;
        ++dead_;
      }
    }
    void Compact() {
      std::erase_if(entries_, [](const Entry& e) { return !e.live; });
      dead_ = 0;
    }

    std::deque<Entry> entries_;
    int nextId_ = 1;
    int live_ = 0;
    int depth_ = 0;
    size_t dead_ = 0;
  };

  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
