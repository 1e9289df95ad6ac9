// TRemapArray: a resizable array of trivially copyable elements for large
// tables that grow many times. On Linux a large one has a mapping of its own,
// grown with mremap: the pages already in use move with the mapping instead
// of being copied into fresh memory, so a growth costs no copy and no new
// page faults for the part that was there. Small ones, and all elsewhere,
// use realloc. Not thread-safe; the owner serialises access.
#pragma once

#include <cstddef>
#include <type_traits>

namespace vb {

class TRemapBytes {
 public:
  TRemapBytes() = default;
  ~TRemapBytes();
  TRemapBytes(const TRemapBytes&) = delete;
  TRemapBytes& operator=(const TRemapBytes&) = delete;
  TRemapBytes(TRemapBytes&& other) noexcept;
  TRemapBytes& operator=(TRemapBytes&& other) noexcept;

  // Keeps the first min(old, new) bytes; bytes beyond them are unspecified.
  // Throws std::bad_alloc when the memory cannot be had.
  // Without `keep` nothing need be kept (a mapping keeps its pages anyway).
  void Resize(size_t bytes, bool keep = true);
  void Release();
  void* Data() const { return data_; }
  size_t Bytes() const { return bytes_; }
  // Bytes held (a mapping's size is rounded up to whole pages).
  size_t Reserved() const;

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
  size_t mapped_ = 0;  // size of the mapping; 0 while on the heap
};

template <typename T>
class TRemapArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Keeps the first elements; new ones are unspecified until written.
  void Resize(size_t count) {
    bytes_.Resize(count * sizeof(T));
    size_ = count;
  }
  // The same when the elements need not be kept: every one is unspecified.
  void ResizeDiscarding(size_t count) {
    bytes_.Resize(count * sizeof(T), false);
    size_ = count;
  }
  // Every element set to `fill`, the size kept.
  void Fill(const T& fill) {
    for (size_t i = 0; i < size_; ++i) data()[i] = fill;
  }
  void Release() {
    bytes_.Release();
    size_ = 0;
  }
  T* data() { return static_cast<T*>(bytes_.Data()); }
  const T* data() const { return static_cast<const T*>(bytes_.Data()); }
  size_t size() const { return size_; }
  size_t MemoryBytes() const { return bytes_.Reserved(); }

 private:
  TRemapBytes bytes_;
  size_t size_ = 0;
};

}  // namespace vb
