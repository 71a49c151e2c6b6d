// An index file: the site index (".jvx") mapping the index key of each host to its first
// host record, and the user files mapping forbidden record ids to 0. Both are B-trees of
// 512-byte nodes (IndexTree); this object only owns the open file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DbFile.h"
#include "IndexTree.h"

namespace sitedb {

class IndexFile {
 public:
  // A new file (it must not exist) with its header, first block and an empty root leaf.
  bool create(const std::string& path);
  // An existing file whose header carries minimum degree 21 and whose root reads in full.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  // Its header and root read in full, and it holds every node its header counts (a file cut
  // short from outside is damage).
  bool readable() const;
  const DbFile& file() const { return file_; }

  std::optional<uint32_t> search(uint32_t key) const;
  // As search, telling a header or node that cannot be read apart from an absent key.
  IndexTree::Presence lookup(uint32_t key, uint32_t& value) const;
  bool insert(uint32_t key, uint32_t value);
  bool remove(uint32_t key);
  bool update(uint32_t key, uint32_t value);
  bool traverse(const IndexTree::Visitor& visit) const;

 private:
  DbFile file_;
};

}  // namespace sitedb
