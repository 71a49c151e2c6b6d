/*
 * Makes or opens a named block through SharedBlock, hands it to keep() and returns its address;
 * sharedMem() turns each failure it handles into one error record and null.
 */
#include "SysSharedMem.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "FrameworkLog.h"
#include "SharedBlock.h"

namespace {

// The system's error numbers for these failures.
constexpr int kFileNotFound = 2;
constexpr int kInvalidParameter = 87;
constexpr int kAlreadyExists = 183;

// Kept for the life of the process: the mapping, and the creator's hold on the name.
void* keep(std::unique_ptr<jv::SharedBlock> block) {
  static std::mutex mutex;
  // Never deleted, so no block is unmapped by static destructors while other code may still use
  // its address.
  static auto* blocks = new std::vector<std::unique_ptr<jv::SharedBlock>>;
  std::lock_guard<std::mutex> hold(mutex);
  // Read before the move, which leaves `block` null.
  void* data = block->data();
  blocks->push_back(std::move(block));
  return data;
}

// missingCode stands when make() returns null; an exception replaces it. A null from create() is
// logged as 183, a std::invalid_argument as 87.
template <typename Make>
void* sharedMem(const char* format, int missingCode, Make make) {
  int code = missingCode;
  try {
    if (auto block = make()) return keep(std::move(block));
  } catch (const std::system_error& e) {
    code = e.code().value();
  } catch (const std::invalid_argument&) {
    code = kInvalidParameter;
  }
  LogError(format, std::to_string(code).c_str());
  return nullptr;
}

}  // namespace

void* SysCreateSharedMem(const char* name, unsigned long size) {
  return sharedMem("CreateSharedMem: rc = %s", kAlreadyExists,
                   [&] { return jv::SharedBlock::create(name ? name : "", size); });
}

void* SysOpenSharedMem(const char* name) {
  return sharedMem("OpenSharedMem: rc = %s", kFileNotFound,
                   [&] { return jv::SharedBlock::open(name ? name : ""); });
}
