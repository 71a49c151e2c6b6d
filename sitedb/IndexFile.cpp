/*
 * Runs each operation on a tree object of its own over the open file: load() reads the header and
 * root afresh, then the tree does the work, so nothing but the file is kept between calls. When
 * load() fails, the operation reports failure and goes no further.
 */
#include "IndexFile.h"

namespace sitedb {

bool IndexFile::create(const std::string& path) {
  return file_.createNew(path) && IndexTree(file_).initialise();
}

bool IndexFile::open(const std::string& path) {
  // Unless both steps succeed the file is closed again, so a file that is no tree is not left
  // open.
  if (file_.openExisting(path) && IndexTree(file_).load()) return true;
  file_.close();
  return false;
}

void IndexFile::close() {
  file_.close();
}

bool IndexFile::readable() const {
  // A file shorter than its nodes was cut short from outside: damage.
  IndexTree tree(file_);
  return tree.load() && file_.holds(tree.promisedLength());
}

std::optional<uint32_t> IndexFile::search(uint32_t key) const {
  IndexTree tree(file_);
  if (!tree.load()) return std::nullopt;
  return tree.search(key);
}

IndexTree::Presence IndexFile::lookup(uint32_t key, uint32_t& value) const {
  IndexTree tree(file_);
  if (!tree.load()) return IndexTree::Presence::kUnreadable;
  return tree.lookup(key, value);
}

bool IndexFile::insert(uint32_t key, uint32_t value) {
  IndexTree tree(file_);
  return tree.load() && tree.insert(key, value);
}

bool IndexFile::remove(uint32_t key) {
  IndexTree tree(file_);
  return tree.load() && tree.remove(key);
}

bool IndexFile::update(uint32_t key, uint32_t value) {
  IndexTree tree(file_);
  return tree.load() && tree.update(key, value);
}

bool IndexFile::traverse(const IndexTree::Visitor& visit) const {
  IndexTree tree(file_);
  return tree.load() && tree.traverse(visit);
}

}  // namespace sitedb
