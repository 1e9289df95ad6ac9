// TObjectList: a list of objects that owns its items or not, as chosen at
// creation (an owning list destroys an item when it is removed or cleared).
// TThreadObjectList: such a list shared between threads behind a
// reader-writer lock. Readers (BeginRead ... EndRead) may read together;
// writers (LockList ... UnlockList, Add, Clear) hold the list alone, so a
// reader never sees it change and a writer waits until no reader holds it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace vb {

template <class T>
class TObjectList {
 public:
  explicit TObjectList(bool owns_objects = true) : ownsObjects_(owns_objects) {}
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  ~TObjectList() { Clear(); }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  T* operator[](size_t index) const { return items_.at(index); }
  const std::vector<T*>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Appends; an owning list takes the item over.
  void Add(std::unique_ptr<T> item) { Add(item.release()); }
  void Add(T* item) {
    if (!ownsObjects_) {
      items_.push_back(item);
      return;
    }
    std::unique_ptr<T> guard(item);  // released again once the list holds it
    items_.push_back(item);
    guard.release();
  }

  // Removes the entry at `index`, destroying it when the list owns it.
  void Delete(size_t index) {
    T* item = items_.at(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    if (ownsObjects_) delete item;
  }

  // Removes the first entry that is `item`; false when there is none.
  bool Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    Delete(static_cast<size_t>(it - items_.begin()));
    return true;
  }

  // Removes the first entry that is `item` without destroying it; the
  // caller owns it afterwards. Null when it is not in the list.
  std::unique_ptr<T> Extract(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return nullptr;
    items_.erase(it);
    return std::unique_ptr<T>(item);
  }

  void Clear() {
    std::vector<T*> items;
    items.swap(items_);
    if (ownsObjects_)
      for (T* item : items) delete item;
  }

 private:
  bool ownsObjects_;
  std::vector<T*> items_;
};

template <class T>
class TThreadObjectList {
 public:
  explicit TThreadObjectList(bool owns_objects = true) : list_(owns_objects) {}
  TThreadObjectList(const TThreadObjectList&) = delete;
  TThreadObjectList& operator=(const TThreadObjectList&) = delete;

  // Exclusive access; every LockList is paired with one UnlockList.
  TObjectList<T>& LockList() {
    lock_.lock();
    return list_;
  }
  void UnlockList() { lock_.unlock(); }

  // Shared access; every BeginRead is paired with one EndRead.
  const TObjectList<T>& BeginRead() const {
    lock_.lock_shared();
    return list_;
  }
  void EndRead() const { lock_.unlock_shared(); }

  void Add(std::unique_ptr<T> item) {
    std::unique_lock<std::shared_mutex> lock(lock_);
    list_.Add(std::move(item));
  }
  void Add(T* item) {
    std::unique_lock<std::shared_mutex> lock(lock_);
    list_.Add(item);
  }
  void Clear() {
    std::unique_lock<std::shared_mutex> lock(lock_);
    list_.Clear();
  }

  // Scoped forms of LockList/UnlockList and BeginRead/EndRead.
  class TWriteAccess {
   public:
    explicit TWriteAccess(TThreadObjectList& owner) : owner_(owner), list_(owner.LockList()) {}
    TWriteAccess(const TWriteAccess&) = delete;
    TWriteAccess& operator=(const TWriteAccess&) = delete;
    ~TWriteAccess() { owner_.UnlockList(); }
    TObjectList<T>& operator*() const { return list_; }
    TObjectList<T>* operator->() const { return &list_; }

   private:
    TThreadObjectList& owner_;
    TObjectList<T>& list_;
  };
  class TReadAccess {
   public:
    explicit TReadAccess(const TThreadObjectList& owner)
        : owner_(owner), list_(owner.BeginRead()) {}
    TReadAccess(const TReadAccess&) = delete;
    TReadAccess& operator=(const TReadAccess&) = delete;
    ~TReadAccess() { owner_.EndRead(); }
    const TObjectList<T>& operator*() const { return list_; }
    const TObjectList<T>* operator->() const { return &list_; }

   private:
    const TThreadObjectList& owner_;
    const TObjectList<T>& list_;
  };

 private:
  mutable std::shared_mutex lock_;
  TObjectList<T> list_;
};

}  // namespace vb
