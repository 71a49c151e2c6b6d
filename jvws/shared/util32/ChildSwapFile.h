// The child information file "joyvale.swp": a 4390-byte record in the data root that tells
// other programs who the current child is. Little-endian; every text field NUL-terminated.
//
//   offset  size  content
//        0    67  install path, without a final '/'
//       67  2180  the program's current folder, without a final '/'
//     2247    16  child's first name
//     2263    16  child's last name
//     2279     2  1
//     4383     2  2 when the child's scanning is enabled, else 1
//     4385     1  the child's "AutoScan" (low byte)
//     4386     2  the child's "ScanSpeed" (low 16 bits)
//
// All other bytes are zero. A name too long for its field is cut at a character boundary;
// a path too long for its field is left empty rather than cut into a path that is not it.
#pragma once

#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// What the file tells of a child, taken from its record.
struct ChildSwapInfo {
  std::string firstName;
  std::string lastName;
  bool scanningEnabled = false;  // "ScanningEnabled" is 1
  int autoScan = 0;
  int scanSpeed = 0;
};

// <root>/joyvale.swp
JVWSSHARED_EXPORT std::string GetChildSwapFilePath();
// Writes the file for the child; nothing for a null child. A file that cannot be opened is
// skipped. Always 0.
JVWSSHARED_EXPORT int WriteChildSwapFile(const ChildSwapInfo* child);

}  // namespace jv
