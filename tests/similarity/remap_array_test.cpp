#include "similarity/remap_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vb {
namespace {

// Growth keeps every element already there, from a few bytes on the heap,
// across the change to a mapping of its own, to many megabytes; shrinking
// keeps the front.
TEST(RemapArray, ResizeKeepsTheElementsThatWereThere) {
  TRemapArray<uint32_t> array;
  size_t filled = 0;
  for (size_t size : {size_t{3}, size_t{1000}, size_t{200000}, size_t{300001}, size_t{3000000}}) {
    array.Resize(size);
    ASSERT_EQ(array.size(), size);
    for (size_t i = 0; i < filled; ++i) ASSERT_EQ(array.data()[i], i * 7 + 1) << size << " " << i;
    for (size_t i = filled; i < size; ++i) array.data()[i] = static_cast<uint32_t>(i * 7 + 1);
    filled = size;
  }
  EXPECT_GE(array.MemoryBytes(), size_t{3000000} * sizeof(uint32_t));
  array.Resize(10);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(array.data()[i], i * 7 + 1);
  array.Fill(5);
  EXPECT_EQ(array.data()[9], 5u);
  array.Release();
  EXPECT_EQ(array.size(), 0u);
  EXPECT_EQ(array.MemoryBytes(), 0u);
}

}  // namespace
}  // namespace vb
