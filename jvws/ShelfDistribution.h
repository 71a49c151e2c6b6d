// How the desk spreads its shown items over its three shelves: pages of 15, and a page of n
// items puts a fixed number on the top, middle and bottom shelf (a full page 4, 5, 6).
#pragma once

#include <array>
#include <vector>

inline constexpr int kItemsPerDeskPage = 15;

// The top, middle and bottom shelf's share of a page of `items` (1 to 15; 0 gives nothing).
std::array<int, 3> ShelfShare(int items);
// The sizes of the pages of `total` items: full pages, the last one holding the rest.
std::vector<int> DeskPageSizes(int total);
