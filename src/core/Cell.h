#pragma once

#include <cstdint>

// One square of a maze grid with one passage flag per side (1 open, 0 a wall). `Index` is the
// cell's place in the grid when it was laid out; a mirrored maze moves whole cells, so cells are
// found by their place in the maze's list, never by `Index`.
struct Cell {
    std::int32_t Index = 0;
    std::uint8_t OpenLeft = 0;
    std::uint8_t OpenRight = 0;
    std::uint8_t OpenTop = 0;
    std::uint8_t OpenBottom = 0;

    bool operator==(const Cell&) const = default;
};
