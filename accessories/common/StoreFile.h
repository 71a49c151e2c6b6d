// The rules the accessories' stores (the mail store, the calendar) keep: a store is read whole;
// one that exists but does not read is set aside as "<file>.bad" (then .bad1, .bad2 ...), never
// written over; the store is then replaced atomically (AtomicFile.h).
#pragma once

#include <filesystem>
#include <string>

namespace jv {

enum class StoreBytes {
  kRead,     // the bytes are in
  kMissing,  // no such file
  kFailed,   // it exists but could not be opened or read
};

StoreBytes ReadStoreBytes(const std::filesystem::path& file, std::string* bytes);

// Renames a store that does not read to the first free "<file>.bad", "<file>.bad1" ...; false
// when it could not be kept aside (then nothing may be written in its place).
bool SetStoreAside(const std::filesystem::path& file);

}  // namespace jv
