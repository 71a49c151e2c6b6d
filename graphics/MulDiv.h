// The system's scaling helper for sizes and font heights.
#pragma once

namespace jv {

// a × b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace jv
