#include "similarity/crc_utils.h"

#include <zlib.h>

#include <array>
#include <climits>

namespace vb {
namespace {

// Substrings up to this length use the prepared shift tables; longer ones
// are checksummed directly.
constexpr size_t kMaxShiftLength = 1024;

// Polynomials modulo the CRC polynomial in the reflected form of CRC-32:
// bit 31 holds x^0 and bit 0 holds x^31.
constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr uint32_t kOne = 0x80000000u;

constexpr uint32_t TimesX(uint32_t v) { return (v & 1u) ? (v >> 1) ^ kPolynomial : v >> 1; }

// t * x^4 for the four lowest bits t (x^28 to x^31), which overflow.
constexpr std::array<uint32_t, 16> kOverflowTimesX4 = [] {
  std::array<uint32_t, 16> table{};
  for (uint32_t t = 0; t < 16; ++t) table[t] = TimesX(TimesX(TimesX(TimesX(t))));
  return table;
}();

// The multiples of one polynomial b by every nibble k (bit 3 of k = x^0 ...
// bit 0 = x^3), for multiplying by b four bits at a time.
using NibbleMultiples = std::array<uint32_t, 16>;

NibbleMultiples MultiplesOf(uint32_t b) {
  const uint32_t b1 = TimesX(b), b2 = TimesX(b1), b3 = TimesX(b2);
  NibbleMultiples m{};
  for (uint32_t k = 1; k < 16; ++k)
    m[k] = ((k & 8u) ? b : 0u) ^ ((k & 4u) ? b1 : 0u) ^ ((k & 2u) ? b2 : 0u) ^ ((k & 1u) ? b3 : 0u);
  return m;
}

// a * b modulo the polynomial, Horner's scheme over the nibbles of a from the
// highest powers down.
uint32_t Multiply(uint32_t a, const NibbleMultiples& b) {
  uint32_t p = 0;
  for (int shift = 0; shift <= 28; shift += 4) {
    p = (p >> 4) ^ kOverflowTimesX4[p & 0xFu];
    p ^= b[(a >> shift) & 0xFu];
  }
  return p;
}

// x^(8n) for n up to the limit, as nibble multiples. Built once (about 64 KB).
const std::vector<NibbleMultiples>& ShiftTables() {
  static const std::vector<NibbleMultiples> tables = [] {
    std::vector<NibbleMultiples> all(kMaxShiftLength + 1);
    uint32_t power = kOne;
    for (size_t n = 0; n <= kMaxShiftLength; ++n) {
      all[n] = MultiplesOf(power);
      for (int bit = 0; bit < 8; ++bit) power = TimesX(power);
    }
    return all;
  }();
  return tables;
}

}  // namespace

uint32_t StringCrc32(std::string_view text) {
  // zlib's tables are static and read-only, so threads share them safely.
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    const uInt chunk = left > UINT_MAX ? UINT_MAX : static_cast<uInt>(left);
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    left -= chunk;
  }
  return static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
}

void TCrcPrefixes::Assign(std::string_view text) {
  ShiftTables();  // built before the first query, once for the process
  text_ = text;
  prefix_.resize(text.size() + 1);
  const z_crc_t* table = get_crc_table();
  uint32_t reg = 0xFFFFFFFFu;
  prefix_[0] = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    reg = static_cast<uint32_t>(table[(reg ^ static_cast<unsigned char>(text[i])) & 0xFFu]) ^
          (reg >> 8);
    prefix_[i + 1] = reg ^ 0xFFFFFFFFu;
  }
}

uint32_t TCrcPrefixes::SubstringCrc32(size_t begin, size_t end) const {
  const size_t length = end - begin;
  if (length > kMaxShiftLength) return StringCrc32(text_.substr(begin, length));
  // crc(A + B) = crc(A) * x^(8|B|) xor crc(B), so crc(B) follows from the two
  // prefixes.
  const uint32_t crc = Multiply(prefix_[begin], ShiftTables()[length]) ^ prefix_[end];
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace vb
