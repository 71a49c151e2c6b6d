#pragma once

namespace webfilter {

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

// Copies `text` into `output` (at least as long as the text, plus its zero), turning each '%'
// followed by two hexadecimal digits (either case) into the byte they give. A '%' without
// them stays as it is, and so does what follows it. The decoded length; "%00" gives a zero
// byte inside the result.
int PercentDecode(char* output, const char* text);

}  // namespace webfilter
