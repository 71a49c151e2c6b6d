#include "SysSharedMem.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "SharedBlock.h"

namespace {

// The system's error numbers for these failures.
constexpr int kFileNotFound = 2;
constexpr int kInvalidParameter = 87;
constexpr int kAlreadyExists = 183;

// Kept for the life of the process: the mapping, and the creator's hold on the name.
void* keep(std::unique_ptr<jv::SharedBlock> block) {
  static std::mutex mutex;
  static auto* blocks = new std::vector<std::unique_ptr<jv::SharedBlock>>;
  std::lock_guard<std::mutex> hold(mutex);
  void* data = block->data();
  blocks->push_back(std::move(block));
  return data;
}

template <typename Make>
void* sharedMem(const char* report, int missingCode, Make make) {
  int code = missingCode;
  try {
    if (auto block = make()) return keep(std::move(block));
  } catch (const std::system_error& e) {
    code = e.code().value();
  } catch (const std::invalid_argument&) {
    code = kInvalidParameter;
  }
  std::cerr << report << code << std::endl;
  return nullptr;
}

}  // namespace

void* SysCreateSharedMem(const char* name, unsigned long size) {
  return sharedMem("CreateSharedMem: rc = ", kAlreadyExists,
                   [&] { return jv::SharedBlock::create(name ? name : "", size); });
}

void* SysOpenSharedMem(const char* name) {
  return sharedMem("OpenSharedMem: rc = ", kFileNotFound,
                   [&] { return jv::SharedBlock::open(name ? name : ""); });
}
