#include "similarity/remap_array.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vb {
namespace {

#if defined(__linux__)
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
  if (data_) munmap(data_, mapped_);
#else
  std::free(data_);
#endif
  data_ = nullptr;
  bytes_ = 0;
  mapped_ = 0;
}

void TRemapBytes::Resize(size_t bytes) {
  if (bytes == 0) {
    Release();
    return;
  }
#if defined(__linux__)
  const size_t mapped = PageRounded(bytes);
  if (mapped != mapped_) {
    void* p =
        data_ ? mremap(data_, mapped_, mapped, MREMAP_MAYMOVE)
              : mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = p;
    mapped_ = mapped;
  }
#else
  void* p = std::realloc(data_, bytes);
  if (!p) throw std::bad_alloc();
  data_ = p;
  mapped_ = bytes;
#endif
  bytes_ = bytes;
}

}  // namespace vb
