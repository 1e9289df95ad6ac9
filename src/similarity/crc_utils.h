// The 32-bit checksum of shingles: the register of the reflected CRC-32
// (polynomial 0xEDB88320) started at all ones and not inverted at the end,
// i.e. the bitwise complement of the standard CRC-32 of the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vb {

// "" gives 0xFFFFFFFF, "abc" gives 0xCADBBE3D. Safe from any thread.
uint32_t StringCrc32(std::string_view text);

// Checksums of many substrings of one text, for overlapping shingles: the
// CRC of every prefix is taken once, and the CRC of a substring then follows
// from two prefixes and one multiplication (CRC-32 is linear), instead of a
// new pass over its bytes. Results equal StringCrc32 of the substring.
class TCrcPrefixes {
 public:
  // Takes the prefixes of `text`, which must outlive the queries.
  void Assign(std::string_view text);
  // StringCrc32 of text[begin, end).
  uint32_t SubstringCrc32(size_t begin, size_t end) const;

 private:
  std::string_view text_;
  std::vector<uint32_t> prefix_;  // standard CRC-32 of text[0, i)
};

}  // namespace vb
