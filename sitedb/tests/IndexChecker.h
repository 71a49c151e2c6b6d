// Reads an index file from disk and checks every invariant of its B-tree: sorted keys inside
// their parents' bounds, every node but the root holding 20 to 41 entries, all leaves at one
// depth, each node reached once, the node and free-node counts, the free list, and a file
// made of exactly those nodes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sitedb::test {

struct IndexShape {
  std::string error;  // empty when every invariant holds
  uint32_t root = 0;
  uint32_t nodeCount = 0;
  uint32_t freeCount = 0;
  int depth = 0;  // levels; 1 for a lone root leaf
  std::vector<uint32_t> freeNodes;
  std::map<uint32_t, uint32_t> entries;
};

IndexShape checkIndex(const std::string& path);

}  // namespace sitedb::test
