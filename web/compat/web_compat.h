// Included before every source of the web build. Debian's emscripten comes
// with a C++ library (libc++ 14) that lacks std::bit_cast; the compiler's
// own builtin does the same, so the core's sources build unchanged.
#pragma once
#ifdef __cplusplus
#include <version>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
#endif
