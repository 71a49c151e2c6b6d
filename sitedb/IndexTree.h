// The B-tree of an index file (minimum degree 21), for one operation: the header and the
// root are read afresh when the operation starts, so changes made through another handle or
// process are seen, and readers sharing a descriptor keep no state in common.
//
// Insertion splits full nodes and deletion fills thin ones on the way down, so no operation
// walks back up. Every node offset and entry count read from the file is checked, and no
// descent goes deeper than any real tree can be, so a damaged file gives failures, never a
// loop or an access outside the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "DbFile.h"
#include "IndexHeader.h"
#include "IndexNode.h"

namespace sitedb {

class IndexTree {
 public:
  using Visitor = std::function<bool(uint32_t key, uint32_t value)>;

  // Whether a key is there, telling a node that could not be read apart from absence.
  enum class Presence { kAbsent, kPresent, kUnreadable };

  explicit IndexTree(const DbFile& file) : file_(file) {}

  // Writes the first block of a new file and an empty root leaf, then the header.
  bool initialise();
  // Reads the header (minimum degree 21) and the root node.
  bool load();
  // The length of a file that holds every node the loaded header counts.
  uint64_t promisedLength() const;

  std::optional<uint32_t> search(uint32_t key) const;
  // As search; `value` is set when the key is present.
  Presence lookup(uint32_t key, uint32_t& value) const;
  // False when the key was already there or a write failed.
  bool insert(uint32_t key, uint32_t value);
  // False when the key was not there (nothing is written then) or a write failed.
  bool remove(uint32_t key);
  // Sets the value of a key that is there; false when absent or the write failed.
  bool update(uint32_t key, uint32_t value);
  // Hands every entry to `visit` in ascending key order until it answers false; false when
  // a node could not be read.
  bool traverse(const Visitor& visit) const;

 private:
  bool insertKey(uint32_t key, uint32_t value);
  bool removeKey(uint32_t key);
  Presence find(uint32_t key, IndexNode& node, int& index) const;
  // Splits the full child `full` of `parent` around its middle entry, which becomes the
  // parent's entry `index`; `right` is the new node holding the upper half.
  bool split(IndexNode& parent, int index, IndexNode& full, IndexNode& right);
  // Reads the child of `parent` at `position` into `child` and makes it hold at least t
  // entries, borrowing from a neighbour or merging with one.
  bool fillChild(IndexNode& parent, int position, IndexNode& child);
  // Goes down from `start` along the last (or first) children to a leaf, filling each
  // node on the way.
  bool descendToLeaf(const IndexNode& start, bool last, IndexNode& leaf);
  bool walk(const IndexNode& node, int depth, uint64_t& budget, const Visitor& visit,
            bool& stopped) const;

  bool readNode(uint32_t offset, IndexNode& node) const;
  bool writeNode(const IndexNode& node) const;
  bool allocateNode(IndexNode& node, bool leaf);
  bool freeNode(IndexNode& node);
  bool isRoot(const IndexNode& node) const { return node.offset == header_.root; }
  // Writes the header when the operation changed it; true when nothing had to be written.
  bool saveHeader();
  bool writeHeader() const;

  const DbFile& file_;
  IndexHeader header_;
  IndexHeader saved_;  // the header as the file holds it
  IndexNode root_;
};

}  // namespace sitedb
