// Enum classes whose values are stored as numbers: in settings, in int32
// fields that may also hold -1 ("nothing selected"), in index lists. The
// fields keep the number; these turn an enumerator into it and back, with a
// check, at the one place where a stored number becomes the enum.
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

namespace vb {

// The number an enumerator is stored as.
template <typename E>
constexpr int32_t ToStored(E value) {
  static_assert(std::is_enum_v<E>);
  return static_cast<int32_t>(value);
}

// The enumerator a stored number names, for an enum whose values run without
// gaps from `first` to `last`; nothing for any other number.
template <typename E>
constexpr std::optional<E> EnumFromStored(int64_t stored, E first, E last) {
  static_assert(std::is_enum_v<E>);
  if (stored < ToStored(first) || stored > ToStored(last)) return std::nullopt;
  return static_cast<E>(stored);
}

}  // namespace vb
