/*
 * Judges an index file by its bytes alone, reading it afresh from disk, so it sees what was really
 * written even while an index still has the file open. The header is read first, then the tree is
 * walked from the root, then the free list is followed. A set of visited offsets links these
 * steps: it ends loops, gives the node count and finally accounts for the file's size. The first
 * broken rule is the one reported, and the shape then holds only what was gathered up to that
 * point.
 */
#include "IndexChecker.h"

#include <optional>
#include <set>

#include "FileBytes.h"
#include "IndexNode.h"

namespace sitedb::test {
namespace {

uint32_t le32(const Bytes& b, size_t at) {
  // The top byte is widened before its shift, because a value of 128 or more moved up by 24 bits
  // would not fit in an int. The caller makes sure that four bytes are there.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class Checker {
 public:
  Checker(const Bytes& bytes, IndexShape& shape) : bytes_(bytes), shape_(shape) {}

  void run() {
    if (bytes_.size() < 512) return fail("no first block");
    if ((bytes_[10] | bytes_[11] << 8) != 21) return fail("minimum degree is not 21");
    shape_.root = le32(bytes_, 0);
    shape_.nodeCount = le32(bytes_, 16);
    shape_.freeCount = le32(bytes_, 20);
    int leafDepth = -1;
    walk(shape_.root, 1, std::nullopt, std::nullopt, leafDepth);
    if (!ok()) return;
    shape_.depth = leafDepth;
    // Must come before the free list is followed, while the set holds only nodes of the tree.
    if (seen_.size() != shape_.nodeCount) return fail("node count differs from the tree");
    uint32_t free = le32(bytes_, 4);
    for (uint32_t i = 0; i < shape_.freeCount; ++i) {
      IndexNode node;
      if (!read(free, node)) return fail("free list leaves the file");
      // Free nodes join the same set, so one insert catches both a node the tree still uses and a
      // free list that loops.
      if (!seen_.insert(free).second) return fail("free node is also in use or listed twice");
      shape_.freeNodes.push_back(free);
      free = node.link;
    }
    // No node can start at 0, so that value marks the end of the list.
    if (free != 0) return fail("free list longer than its count");
    if (bytes_.size() != 512 + 512 * static_cast<size_t>(seen_.size())) {
      return fail("file holds nodes that are neither in use nor free");
    }
  }

 private:
  bool ok() const { return shape_.error.empty(); }
  void fail(const std::string& why) {
    if (ok()) shape_.error = why;
  }

  bool read(uint32_t offset, IndexNode& node) {
    if (offset < 512 || offset % 512 != 0 || offset + 512 > bytes_.size()) return false;
    node.offset = offset;
    return node.decode(bytes_.data() + offset);
  }

  void walk(uint32_t offset, int depth, std::optional<uint32_t> low, std::optional<uint32_t> high,
            int& leafDepth) {
    IndexNode node;
    if (!read(offset, node)) return fail("node unreadable");
    if (!seen_.insert(offset).second) return fail("node reached twice");
    bool isRoot = offset == shape_.root;
    // With a minimum degree of 21, a node holds 21 - 1 = 20 to 2 * 21 - 1 = 41 entries. The one
    // message serves both limits.
    if (!isRoot && (node.count < 20 || node.count > 41)) return fail("node holds too few entries");
    if (isRoot && !node.leaf && node.count == 0) return fail("inner root without entries");
    for (int i = 0; i < node.count; ++i) {
      uint32_t key = node.entries[i].key;
      // The bounds are exclusive, so a key that repeats one in a parent is refused too.
      if ((low && key <= *low) || (high && key >= *high)) return fail("key out of order");
      shape_.entries[key] = node.entries[i].value;
    }
    if (node.leaf) {
      // The first leaf reached sets the depth that the others must match.
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) fail("leaves at different depths");
      return;
    }
    // Position -1 is the child left of the first entry. Under a root {21, 42} the three children
    // get the bounds (none, 21), (21, 42) and (42, none).
    for (int position = -1; position < node.count && ok(); ++position) {
      std::optional<uint32_t> childLow = position < 0 ? low : node.entries[position].key;
      std::optional<uint32_t> childHigh =
          position + 1 < node.count ? std::optional<uint32_t>(node.entries[position + 1].key)
                                    : high;
      walk(node.child(position), depth + 1, childLow, childHigh, leafDepth);
    }
  }

  const Bytes& bytes_;
  IndexShape& shape_;
  std::set<uint32_t> seen_;
};

}  // namespace

IndexShape checkIndex(const std::string& path) {
  IndexShape shape;
  Bytes bytes = readFile(path);
  Checker(bytes, shape).run();
  return shape;
}

}  // namespace sitedb::test
