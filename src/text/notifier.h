// TNotifier: the listeners of one kind of change, each added with a token
// that removes it again. Listeners run in the order they were added; one
// removed while a notification runs is not called after its removal, one
// added meanwhile is first called by the next notification. Not locked: a
// notifier and its listeners belong to one thread (the user-interface
// thread for the models).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vb {

// Identifies one added listener; 0 is never given out.
using TListenerToken = uint64_t;

template <class... Args>
class TNotifier {
 public:
  using TListener = std::function<void(Args...)>;

  TListenerToken AddListener(TListener listener) {
    auto entry = std::make_shared<Entry>(Entry{++lastToken_, std::move(listener), false});
    entries_.push_back(entry);
    return entry->token;
  }
  // False when no listener has that token (any more).
  bool RemoveListener(TListenerToken token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->token != token) continue;
      (*it)->removed = true;
      entries_.erase(it);
      return true;
    }
    return false;
  }
  size_t Count() const { return entries_.size(); }

  void Notify(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot)
      if (!entry->removed && entry->listener) entry->listener(args...);
  }

 private:
  struct Entry {
    TListenerToken token;
    TListener listener;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  TListenerToken lastToken_ = 0;
};

}  // namespace vb
