/*
 * Copies the environment on construction and hands out that copy until destruction, after which
 * current() falls back to the live one.
 */
#include "StartEnvironment.h"

#include <unistd.h>

namespace jv {
namespace {

char* const* gKept = nullptr;

}  // namespace

StartEnvironment::StartEnvironment() {
  for (char** entry = environ; *entry; ++entry) entries_.emplace_back(*entry);
  // Taken only when the list is complete, as growth could move the strings.
  for (std::string& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
  gKept = pointers_.data();
}

StartEnvironment::~StartEnvironment() {
  gKept = nullptr;
}

char* const* StartEnvironment::current() {
  return gKept ? gKept : environ;
}

}  // namespace jv
