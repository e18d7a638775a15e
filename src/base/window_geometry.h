#pragma once
#include <cstdint>

// Window pixels: origin at the top left, y down.
struct WindowPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

// A box of window pixels; right and bottom are exclusive. Held in 32 bits so
// that a shape pushed beyond the 16-bit range can be recognised and skipped.
struct WindowBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// The view window's rectangle as the window system reports it.
struct WindowRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};
