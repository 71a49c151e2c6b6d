// Keeps a database file cut short from outside from ending the process that reads it through a
// mapping. Reading a mapped page that lies wholly past the end of its file raises SIGBUS; a
// reader cannot rule that out by looking at the length first, since the cut may come between
// the look and the read.
//
// DbFile registers each mapping as a region. The SIGBUS handler, installed once with the first
// region, looks the faulting address up among the regions: inside one, it maps a page of zeros
// over the faulting page, marks the region cut and returns, so the read ends (with zeros) and
// its reader, which looks at the mark after every copy, reads the file through its descriptor
// instead and finds it short. A fault anywhere else goes to the handler that was there before,
// or ends the process as it would have without this one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sitedb {

class MappingGuard {
 public:
  // One registered mapping.
  struct Region;

  // Registers [base, base + length) before any read of it; null when every slot is taken (the
  // mapping must then not be read) or the handler cannot be installed.
  static Region* add(const void* base, size_t length);
  // Before the region is unmapped.
  static void remove(Region* region);
  // Whether a read of the region met a page past the end of its file.
  static bool isCut(const Region* region);
  // How many faults the handler has turned into cut regions in this process.
  static uint64_t faults();
};

}  // namespace sitedb
