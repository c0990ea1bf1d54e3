#pragma once
// Included before every C++ file of the web build: this toolchain's libc++
// predates std::bit_cast, which its compiler can already do as a builtin.

#ifdef __cplusplus
#include <version>
#ifndef __cpp_lib_bit_cast
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std

#endif
#endif
