/*
 * Draws handle ids from one atomic counter, passing over the reserved values on wrap-around.
 */
#include "HandleTable.h"

#include <atomic>

namespace sitedb {

uint32_t nextHandleId() {
  static std::atomic<uint32_t> last{0};
  uint32_t id;
  do {
    id = ++last;
  } while (id == 0 || id == 0xFFFFFFFF);
  return id;
}

}  // namespace sitedb
