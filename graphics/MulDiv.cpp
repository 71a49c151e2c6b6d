/*
 * Computes in 64 bits, where the product of two ints fits.
 */
#include "MulDiv.h"

#include <cstdint>

namespace jv {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * b, divisor = c;
  if (divisor < 0) product = -product, divisor = -divisor;
  // For -7 × 1 / 2 this is (-7 - 1) / 2 = -4.
  return int(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

}  // namespace jv
