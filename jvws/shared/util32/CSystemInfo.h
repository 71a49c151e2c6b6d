// What the desk needs to know of the system it runs on.
#pragma once

#include <cstdint>

#include "JvwsSharedExport.h"

namespace jv {

class JVWSSHARED_EXPORT CSystemInfo {
 public:
  // Figures of GetMemorySize, in bytes (a figure above 4 GB reads 0xFFFFFFFF) except the
  // memory load, a percentage.
  enum MemoryFigure : int {
    kTotalVirtual = 0,      // physical memory + swap
    kAvailableVirtual = 1,  // available physical memory + free swap
    kMemoryLoad = 2,        // percent of physical memory in use
    kTotalPhysical = 3,
    kAvailablePhysical = 4,
    kTotalPageFile = 5,  // swap
    kAvailablePageFile = 6,
  };

  // Linux is not of the Windows 9x family: the lock-down driver and the drive-autorun switch,
  // which belong to that family only, are skipped.
  static bool IsWindows9xFamily() { return false; }
  // The desk plays its AVI files with its own reader, so it always can.
  static bool CanPlayAvi() { return true; }
  // One figure; 0 for an unknown selector.
  static uint32_t GetMemorySize(int selector);
};

// The seven figures at once; each out pointer may be null.
JVWSSHARED_EXPORT void GetMemoryStatus(uint32_t* totalVirtual, uint32_t* availableVirtual,
                                       uint32_t* memoryLoad, uint32_t* totalPhysical,
                                       uint32_t* availablePhysical, uint32_t* totalPageFile,
                                       uint32_t* availablePageFile);

}  // namespace jv
