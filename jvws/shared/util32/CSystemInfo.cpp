/*
 * Answers memory questions from the kernel's sysinfo call. Each figure is computed in 64 bits from
 * a fresh reading and then narrowed to 32 bits; GetMemoryStatus fills its outputs by asking
 * GetMemorySize for one selector after another.
 */
#include "CSystemInfo.h"

#include <sys/sysinfo.h>

#include <limits>

namespace jv {
namespace {

// A plain cast would wrap: 5 GB would read as 1 GB.
uint32_t Saturated(unsigned long long bytes) {
  return bytes > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(bytes);
}

}  // namespace

uint32_t CSystemInfo::GetMemorySize(int selector) {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  // sysinfo counts in units of mem_unit bytes; a unit of 0 is taken as 1 so the figures do not all
  // become zero.
  const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
  const unsigned long long totalRam = info.totalram * unit;
  const unsigned long long freeRam = (info.freeram + info.bufferram) * unit;
  const unsigned long long totalSwap = info.totalswap * unit;
  const unsigned long long freeSwap = info.freeswap * unit;
  switch (selector) {
    case kTotalVirtual:
      return Saturated(totalRam + totalSwap);
    case kAvailableVirtual:
      return Saturated(freeRam + freeSwap);
    case kMemoryLoad:
      // The division rounds down, so the load rounds up: 1 part free of 3 gives 100 - 33 = 67. The
      // check avoids dividing by zero.
      return totalRam ? static_cast<uint32_t>(100 - freeRam * 100 / totalRam) : 0;
    case kTotalPhysical:
      return Saturated(totalRam);
    case kAvailablePhysical:
      return Saturated(freeRam);
    case kTotalPageFile:
      return Saturated(totalSwap);
    case kAvailablePageFile:
      return Saturated(freeSwap);
    default:
      return 0;
  }
}

void GetMemoryStatus(uint32_t* totalVirtual, uint32_t* availableVirtual, uint32_t* memoryLoad,
                     uint32_t* totalPhysical, uint32_t* availablePhysical, uint32_t* totalPageFile,
                     uint32_t* availablePageFile) {
  // The order must match the values 0 to 6 of MemoryFigure, because the index is passed as the
  // selector.
  uint32_t* const outs[] = {totalVirtual,      availableVirtual, memoryLoad,       totalPhysical,
                            availablePhysical, totalPageFile,    availablePageFile};
  for (int selector = 0; selector < 7; ++selector) {
    if (outs[selector]) *outs[selector] = CSystemInfo::GetMemorySize(selector);
  }
}

}  // namespace jv
