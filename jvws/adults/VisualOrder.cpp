#include "VisualOrder.h"

#include <algorithm>
#include <numeric>

namespace jv {

std::vector<int> VisualOrder(const std::vector<QRect>& rects, bool byColumns) {
  // Along: the axis lines run on; across: the axis that separates lines.
  auto across = [&](int n) { return byColumns ? rects[size_t(n)].left() : rects[size_t(n)].top(); };
  auto along = [&](int n) { return byColumns ? rects[size_t(n)].top() : rects[size_t(n)].left(); };
  auto extent = [&](int n) {
    return byColumns ? rects[size_t(n)].width() : rects[size_t(n)].height();
  };
  std::vector<int> order(rects.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return across(a) < across(b); });
  // Lines: runs whose start lies within half an extent of the line's first row.
  std::vector<int> result;
  result.reserve(order.size());
  for (size_t first = 0; first < order.size();) {
    const int start = across(order[first]);
    const int tolerance = std::max(1, extent(order[first]) / 2);
    size_t end = first + 1;
    while (end < order.size() && across(order[end]) - start < tolerance) ++end;
    std::stable_sort(order.begin() + long(first), order.begin() + long(end),
                     [&](int a, int b) { return along(a) < along(b); });
    result.insert(result.end(), order.begin() + long(first), order.begin() + long(end));
    first = end;
  }
  return result;
}

}  // namespace jv
