#pragma once
#include <charconv>
#include <cstdint>
#include <version>

// Doubles to text and back with std::to_chars / std::from_chars where the
// standard library has them for floating point, and the same results
// through the C library where it does not (emscripten's libc++ 14), so that
// every platform reads and writes the same numbers the same way. Plain
// "C"-locale text: the fallbacks are only used where the locale is "C".
#ifndef QUORVEL_FLOAT_CHARCONV
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define QUORVEL_FLOAT_CHARCONV 1
#else
#define QUORVEL_FLOAT_CHARCONV 0
#endif
#endif

// As std::from_chars(first, last, value) in the general format.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);
// As std::to_chars(first, last, value): the shortest text that reads back
// as the same double.
std::to_chars_result DoubleToChars(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::general, precision).
std::to_chars_result DoubleToChars(char* first, char* last, double value, int precision);
