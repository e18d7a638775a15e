#pragma once
#include <cstdint>

// A 24-bit RGB colour in 32 bits, red in the lowest byte, top byte 0.
using Colour = std::uint32_t;

constexpr Colour MakeColour(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (r & 0xffu) | ((g & 0xffu) << 8) | ((b & 0xffu) << 16);
}
constexpr std::uint32_t RedOf(Colour c) { return c & 0xffu; }
constexpr std::uint32_t GreenOf(Colour c) { return (c >> 8) & 0xffu; }
constexpr std::uint32_t BlueOf(Colour c) { return (c >> 16) & 0xffu; }

inline constexpr Colour kRed = MakeColour(255, 0, 0);
inline constexpr Colour kBlue = MakeColour(0, 0, 255);
inline constexpr Colour kWhite = MakeColour(255, 255, 255);
inline constexpr Colour kGrey = MakeColour(128, 128, 128);
inline constexpr Colour kBlack = MakeColour(0, 0, 0);
// Not a colour at all: the recorded colour of a glidon never drawn.
inline constexpr Colour kNoColour = 0xffffffffu;
