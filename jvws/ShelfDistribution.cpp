/*
 * Splits a count of items into desk pages and looks up how one page's items fall on the three
 * shelves.
 */
#include "ShelfDistribution.h"

#include <cstddef>

std::array<int, 3> ShelfShare(int items) {
  // The row for n items sums to n.
  static constexpr std::array<std::array<int, 3>, kItemsPerDeskPage + 1> kShares = {{
      {0, 0, 0},
      {0, 1, 0},
      {0, 2, 0},
      {0, 3, 0},
      {1, 3, 0},
      {2, 3, 0},
      {1, 2, 3},
      {2, 2, 3},
      {2, 3, 3},
      {2, 3, 4},
      {3, 3, 4},
      {3, 4, 4},
      {3, 4, 5},
      {3, 5, 5},
      {4, 5, 5},
      {4, 5, 6},
  }};
  if (items < 0 || items > kItemsPerDeskPage) return {0, 0, 0};
  return kShares[std::size_t(items)];
}

std::vector<int> DeskPageSizes(int total) {
  std::vector<int> pages;
  // For 32 items `left` runs 32, 17, 2, giving pages of 15, 15 and 2.
  for (int left = total; left > 0; left -= kItemsPerDeskPage) {
    pages.push_back(left < kItemsPerDeskPage ? left : kItemsPerDeskPage);
  }
  return pages;
}
