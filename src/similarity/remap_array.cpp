#include "similarity/remap_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vb {
namespace {

#if defined(__linux__)
// From this size on an array has a mapping of its own.
constexpr size_t kMapBytes = size_t{1} << 20;

size_t PageRounded(size_t bytes) {
  static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}
#endif

}  // namespace

TRemapBytes::~TRemapBytes() { Release(); }

TRemapBytes::TRemapBytes(TRemapBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

TRemapBytes& TRemapBytes::operator=(TRemapBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void TRemapBytes::Release() {
#if defined(__linux__)
  if (mapped_ != 0)
    munmap(data_, mapped_);
  else
    std::free(data_);
#else
  std::free(data_);
#endif
  data_ = nullptr;
  bytes_ = 0;
  mapped_ = 0;
}

void TRemapBytes::Resize(size_t bytes, bool keep) {
  if (bytes == 0) {
    Release();
    return;
  }
#if defined(__linux__)
  // Small arrays stay on the heap, where a growth is cheaper than a system
  // call and fresh pages; large ones get a mapping of their own.
  if (bytes >= kMapBytes || mapped_ != 0) {
    const size_t mapped = PageRounded(bytes);
    if (mapped != mapped_) {
      void* p = MAP_FAILED;
      if (mapped_ != 0) {
        p = mremap(data_, mapped_, mapped, MREMAP_MAYMOVE);
      } else {
        p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED && data_) {
          if (keep) std::memcpy(p, data_, std::min(bytes_, bytes));
          std::free(data_);
        }
      }
      if (p == MAP_FAILED) throw std::bad_alloc();
      data_ = p;
      mapped_ = mapped;
    }
    bytes_ = bytes;
    return;
  }
#endif
  void* p = nullptr;
  if (keep || !data_) {
    p = std::realloc(data_, bytes);
  } else {
    // Nothing to carry over: a fresh block instead of a copy.
    std::free(data_);
    data_ = nullptr;
    bytes_ = 0;
    p = std::malloc(bytes);
  }
  if (!p) throw std::bad_alloc();
  data_ = p;
  bytes_ = bytes;
}

size_t TRemapBytes::Reserved() const { return mapped_ != 0 ? mapped_ : bytes_; }

}  // namespace vb
