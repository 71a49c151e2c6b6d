/*
 * Searches and changes a B-tree kept in fixed-size blocks of a file. load() or initialise() must
 * come first, as they fill header_ and root_, from which every descent starts. Inserting splits
 * full nodes and removing fills thin ones on the way down, so neither has to climb back up. Nodes
 * are written as they change, while the header changes in memory and is written by saveHeader() at
 * the end. Changes work on copies of root_, so a tree object is loaded again before its next
 * operation.
 */
#include "IndexTree.h"

#include <cstring>

namespace sitedb {
namespace {

constexpr int kMinDegree = IndexHeader::kMinDegree;
// A tree of minimum degree 21 holding every 32-bit key is 8 levels deep.
constexpr int kMaxDepth = 16;

// Offsets 512 and 1024 pass; 0, inside the header block, and 700, between two nodes, do not.
bool isNodeOffset(uint32_t offset) {
  return offset >= IndexHeader::kBlockSize && offset % IndexNode::kSize == 0;
}

}  // namespace

bool IndexTree::initialise() {
  uint8_t block[IndexHeader::kBlockSize] = {};
  header_ = IndexHeader{};
  header_.encode(block);
  if (file_.writeAt(0, block, sizeof block) != sizeof block) return false;
  // Until the last write the header in the file names root 0, which readNode() refuses, so a
  // half-made file does not load. The new root is already in the file as an empty leaf.
  if (!allocateNode(root_, true)) return false;
  header_.root = root_.offset;
  return writeHeader();
}

bool IndexTree::load() {
  uint8_t bytes[IndexHeader::kSize];
  if (file_.readAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  // saved_ keeps the header as the file has it, for saveHeader() to compare with.
  header_ = saved_ = IndexHeader::decode(bytes);
  return header_.minDegree == kMinDegree && readNode(header_.root, root_);
}

uint64_t IndexTree::promisedLength() const {
  // With 3 nodes in use and 2 free this is 512 + 5 * 512 = 3072. The sum is made in 64 bits, so
  // large counts do not wrap.
  return IndexHeader::kBlockSize +
         (uint64_t{header_.nodeCount} + header_.freeCount) * IndexNode::kSize;
}

std::optional<uint32_t> IndexTree::search(uint32_t key) const {
  uint32_t value;
  if (lookup(key, value) != Presence::kPresent) return std::nullopt;
  return value;
}

IndexTree::Presence IndexTree::lookup(uint32_t key, uint32_t& value) const {
  IndexNode node;
  int index;
  Presence presence = find(key, node, index);
  if (presence == Presence::kPresent) value = node.entries[index].value;
  return presence;
}

bool IndexTree::insert(uint32_t key, uint32_t value) {
  bool inserted = insertKey(key, value);
  // The header is saved first, even after a failed insert: a split on the way down may have moved
  // the root and raised the node count before the key turned out to be present.
  return saveHeader() && inserted;
}

bool IndexTree::remove(uint32_t key) {
  // Filling nodes on the way down changes the tree, so an absent key must not start it.
  if (!search(key)) return false;
  bool removed = removeKey(key);
  return saveHeader() && removed;
}

bool IndexTree::update(uint32_t key, uint32_t value) {
  IndexNode node;
  int index;
  if (find(key, node, index) != Presence::kPresent) return false;
  node.entries[index].value = value;
  return writeNode(node);
}

bool IndexTree::traverse(const Visitor& visit) const {
  std::optional<uint64_t> size = file_.size();
  if (!size) return false;
  // No walk reads more nodes than the file holds, however its links are damaged.
  uint64_t budget = *size / IndexNode::kSize;
  bool stopped = false;
  // A walk the visitor stopped still gives true; false means that a node could not be read or a
  // limit was reached.
  return walk(root_, 0, budget, visit, stopped);
}

bool IndexTree::insertKey(uint32_t key, uint32_t value) {
  IndexNode node = root_;
  // A full root is split under a new, empty top, the one way the tree grows a level. Below it,
  // each full child is split before it is entered, so the parent has room for the entry that comes
  // up.
  if (node.count == IndexNode::kMaxEntries) {
    IndexNode top, right;
    if (!allocateNode(top, false)) return false;
    top.link = node.offset;
    if (!split(top, 0, node, right)) return false;
    header_.root = top.offset;
    if (top.holds(0, key)) return false;
    node = top;
  }
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    int index = node.lowerBound(key);
    if (node.holds(index, key)) return false;
    if (node.leaf) {
      node.insertEntry(index, {key, 0, value});
      return writeNode(node);
    }
    IndexNode child;
    // For keys 10 and 20, key 15 gives index 1 and child 0, the one between them; key 5 gives
    // index 0 and child -1, the link.
    if (!readNode(node.child(index - 1), child)) return false;
    if (child.count == IndexNode::kMaxEntries) {
      IndexNode right;
      if (!split(node, index, child, right)) return false;
      // The split put the child's middle entry at index: it may be the key itself, else it tells
      // which half to enter.
      if (node.holds(index, key)) return false;
      if (key > node.entries[index].key) child = right;
    }
    node = child;
  }
  return false;
}

bool IndexTree::removeKey(uint32_t key) {
  IndexNode node = root_;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    int index = node.lowerBound(key);
    if (!node.holds(index, key)) {
      IndexNode child;
      // The child is brought to at least 21 entries before it is entered, so it can lose one and
      // still keep the minimum of 20.
      if (node.leaf || !fillChild(node, index - 1, child)) return false;
      node = child;
      continue;
    }
    if (node.leaf) {
      node.eraseEntry(index);
      return writeNode(node);
    }
    IndexNode left, right;
    if (!readNode(node.child(index - 1), left) || !readNode(node.child(index), right)) {
      return false;
    }
    IndexEntry& entry = node.entries[index];
    // A child with 21 entries can spare one. The subtree is refilled on the way to the leaf, so
    // the leaf can give up its entry too.
    if (left.count >= kMinDegree || right.count >= kMinDegree) {
      // Replace the key by its predecessor (or successor) and delete that from its leaf.
      bool fromLeft = left.count >= kMinDegree;
      IndexNode leaf;
      if (!descendToLeaf(fromLeft ? left : right, fromLeft, leaf) || leaf.count == 0) {
        return false;
      }
      int taken = fromLeft ? leaf.count - 1 : 0;
      entry.key = leaf.entries[taken].key;
      entry.value = leaf.entries[taken].value;
      leaf.eraseEntry(taken);
      return writeNode(leaf) && writeNode(node);
    }
    // Both children are thin: merge them around the key and delete it from the merged node.
    left.entries[left.count++] = {entry.key, right.link, entry.value};
    std::memcpy(&left.entries[left.count], right.entries, sizeof(IndexEntry) * right.count);
    left.count += right.count;
    node.eraseEntry(index);
    if (!freeNode(right)) return false;
    // The root gave up its last entry, so the merged node becomes the root and the tree loses a
    // level.
    if (isRoot(node) && node.count == 0) {
      if (!freeNode(node)) return false;
      header_.root = left.offset;
    } else if (!writeNode(node)) {
      return false;
    }
    if (!writeNode(left)) return false;
    // The key now lies inside the merged node, where the next round finds it again.
    node = left;
  }
  return false;
}

IndexTree::Presence IndexTree::find(uint32_t key, IndexNode& node, int& index) const {
  node = root_;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    index = node.lowerBound(key);
    if (node.holds(index, key)) return Presence::kPresent;
    if (node.leaf) return Presence::kAbsent;
    if (!readNode(node.child(index - 1), node)) return Presence::kUnreadable;
  }
  // Deeper than any sound tree: the links are damaged, which must not pass for an absent key.
  return Presence::kUnreadable;
}

bool IndexTree::split(IndexNode& parent, int index, IndexNode& full, IndexNode& right) {
  if (!allocateNode(right, full.leaf)) return false;
  // Of the 41 entries, 0 to 19 stay, entry 20 goes up and 21 to 40 move right. The middle entry's
  // child holds the keys just above it, so it becomes right's first child.
  const IndexEntry middle = full.entries[kMinDegree - 1];
  right.count = IndexNode::kMinEntries;
  std::memcpy(right.entries, &full.entries[kMinDegree], sizeof(IndexEntry) * right.count);
  if (!full.leaf) right.link = middle.child;
  full.count = IndexNode::kMinEntries;
  if (parent.count == 0) parent.link = full.offset;
  parent.insertEntry(index, {middle.key, right.offset, middle.value});
  // Each node is written only after the one before it, so a failed write leaves the
  // parent unchanged.
  return writeNode(full) && writeNode(right) && writeNode(parent);
}

// Leaves `child` with at least 21 entries: it borrows one through the parent from a sibling that
// can spare it, left before right, or else merges with a sibling. Entries may leave the parent, so
// positions taken before the call may no longer hold.
bool IndexTree::fillChild(IndexNode& parent, int position, IndexNode& child) {
  if (!readNode(parent.child(position), child)) return false;
  if (child.count >= kMinDegree) return true;
  const bool hasLeft = position >= 0;
  const bool hasRight = position < parent.count - 1;
  IndexNode left, right;
  if (hasLeft) {
    if (!readNode(parent.child(position - 1), left)) return false;
    if (left.count >= kMinDegree) {
      IndexEntry& separator = parent.entries[position];
      IndexEntry& last = left.entries[left.count - 1];
      // With separator 50 and left's last key 40, 50 goes to the front of the child and 40 takes
      // its place. The separator keeps its child word, which still names this child.
      child.insertEntry(0, {separator.key, child.link, separator.value});
      child.link = last.child;
      separator.key = last.key;
      separator.value = last.value;
      left.count--;
      return writeNode(left) && writeNode(child) && writeNode(parent);
    }
  }
  if (hasRight) {
    if (!readNode(parent.child(position + 1), right)) return false;
    if (right.count >= kMinDegree) {
      IndexEntry& separator = parent.entries[position + 1];
      child.entries[child.count++] = {separator.key, right.link, separator.value};
      separator.key = right.entries[0].key;
      separator.value = right.entries[0].value;
      // Right's old link went down with the separator; the child of the entry that goes up now
      // holds right's lowest keys.
      right.link = right.entries[0].child;
      right.eraseEntry(0);
      return writeNode(right) && writeNode(child) && writeNode(parent);
    }
  }
  if (hasRight) {
    IndexEntry& separator = parent.entries[position + 1];
    child.entries[child.count++] = {separator.key, right.link, separator.value};
    std::memcpy(&child.entries[child.count], right.entries, sizeof(IndexEntry) * right.count);
    child.count += right.count;
    parent.eraseEntry(position + 1);
    if (!writeNode(child) || !freeNode(right)) return false;
  } else if (hasLeft) {
    IndexEntry& separator = parent.entries[position];
    IndexNode merged = left;
    // The merged node takes over the child's offset and the left one is freed, so the parent's
    // position before must be pointed at it.
    merged.offset = child.offset;
    merged.entries[merged.count++] = {separator.key, child.link, separator.value};
    std::memcpy(&merged.entries[merged.count], child.entries, sizeof(IndexEntry) * child.count);
    merged.count += child.count;
    child = merged;
    parent.setChild(position - 1, child.offset);
    parent.eraseEntry(position);
    if (!writeNode(child) || !freeNode(left)) return false;
  } else {
    return true;  // an inner node without entries (damaged): nothing to fill from
  }
  if (isRoot(parent) && parent.count == 0) {
    header_.root = child.offset;
    return freeNode(parent);
  }
  return writeNode(parent);
}

bool IndexTree::descendToLeaf(const IndexNode& start, bool last, IndexNode& leaf) {
  leaf = start;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (leaf.leaf) return true;
    IndexNode parent = leaf;
    // Follows the last or the first child at each level. The leaf comes back unwritten after its
    // entry is taken, so writing that is left to the caller.
    if (!fillChild(parent, last ? parent.count - 1 : -1, leaf)) return false;
  }
  return false;
}

bool IndexTree::walk(const IndexNode& node, int depth, uint64_t& budget, const Visitor& visit,
                     bool& stopped) const {
  if (depth >= kMaxDepth) return false;
  // Goes in key order: the link's subtree first, then each entry followed by its child's subtree.
  for (int position = -1; position < node.count && !stopped; ++position) {
    if (position >= 0 && !visit(node.entries[position].key, node.entries[position].value)) {
      stopped = true;
      break;
    }
    if (node.leaf) continue;
    IndexNode child;
    if (budget == 0 || !readNode(node.child(position), child)) return false;
    budget--;
    if (!walk(child, depth + 1, budget, visit, stopped)) return false;
  }
  return true;
}

bool IndexTree::readNode(uint32_t offset, IndexNode& node) const {
  uint8_t bytes[IndexNode::kSize];
  if (!isNodeOffset(offset) || file_.readAt(offset, bytes, sizeof bytes) != sizeof bytes ||
      !node.decode(bytes)) {
    return false;
  }
  node.offset = offset;
  return true;
}

bool IndexTree::writeNode(const IndexNode& node) const {
  uint8_t bytes[IndexNode::kSize];
  node.encode(bytes);
  return file_.writeAt(node.offset, bytes, sizeof bytes) == sizeof bytes;
}

bool IndexTree::allocateNode(IndexNode& node, bool leaf) {
  uint32_t offset;
  if (header_.freeCount != 0) {
    IndexNode freed;
    offset = header_.freeHead;
    if (!readNode(offset, freed)) return false;
    header_.freeCount--;
    // The count decides where the list ends: when the last free node is taken, the head becomes 0
    // whatever its link says.
    header_.freeHead = header_.freeCount == 0 ? 0 : freed.link;
  } else {
    std::optional<uint32_t> end = file_.appendOffset(IndexHeader::kBlockSize, IndexNode::kSize);
    if (!end) return false;
    offset = *end;
    IndexNode empty;
    empty.offset = offset;
    if (!writeNode(empty)) return false;
  }
  header_.nodeCount++;
  // A reused node still has its old bytes in the file, so the caller must write it once filled.
  node = IndexNode{};
  node.offset = offset;
  node.leaf = leaf;
  return true;
}

bool IndexTree::freeNode(IndexNode& node) {
  // Puts the node at the front of the list: with head 1024, freeing 2048 links it to 1024 and
  // makes 2048 the head. This overwrites its first child, which must have been moved before. Nodes
  // in use and free keep the same sum, so promisedLength() does not change.
  node.link = header_.freeHead;
  header_.freeHead = node.offset;
  header_.freeCount++;
  header_.nodeCount--;
  return writeNode(node);
}

bool IndexTree::saveHeader() {
  if (header_ == saved_) return true;
  if (!writeHeader()) return false;
  saved_ = header_;
  return true;
}

bool IndexTree::writeHeader() const {
  uint8_t bytes[IndexHeader::kSize];
  header_.encode(bytes);
  // Only the 24 header bytes are written; the rest of the block stays as initialise() left it.
  return file_.writeAt(0, bytes, sizeof bytes) == sizeof bytes;
}

}  // namespace sitedb
