// Skiplist<T, K>: the framework's ordered container, a probabilistic skip list over owned
// objects. The owner supplies compare(key, object): negative when the object sorts before the
// key, 0 when it matches, positive when it sorts after. The list has no lock; its owner guards it.
#pragma once

#include "UpqExport.h"

// Draws a node level from 0 to SkiplistMaxLevel: each further level with probability 0.45.
// Uses a per-thread generator of its own, so the draw never depends on the C library's rand().
UPQ_EXPORT int SkiplistDrawLevel();

constexpr int SkiplistMaxLevel = 15;

template <typename T>
struct SkiplistNode {
  explicit SkiplistNode(T* o) : object(o) {}
  T* object;
  SkiplistNode* forward[SkiplistMaxLevel + 1] = {};
};

template <typename T, typename K>
class Skiplist {
 public:
  using Compare = int (*)(K key, const T* object);
  using Node = SkiplistNode<T>;

  // Walks the objects in order; first() restarts at the head.
  class Iterator {
   public:
    explicit Iterator(const Skiplist& list) : list_(list), current_(list.head_) {}
    T* first() {
      current_ = list_.head_;
      return next();
    }
    T* next() {
      if (current_) current_ = current_->forward[0];
      return current_ ? current_->object : nullptr;
    }

   private:
    const Skiplist& list_;
    const Node* current_;
  };

  explicit Skiplist(Compare compare) : head_(new Node(nullptr)), compare_(compare), level_(0) {}
  Skiplist(const Skiplist&) = delete;
  Skiplist& operator=(const Skiplist&) = delete;
  ~Skiplist() {
    Node* node = head_->forward[0];
    while (node) {
      Node* next = node->forward[0];
      delete node->object;
      delete node;
      node = next;
    }
    delete head_;
  }

  int level() const { return level_; }

  T* find(K key) const {
    Node* candidate = search(key, nullptr);
    return candidate ? candidate->object : nullptr;
  }

  // Inserts the object and returns 1, or returns 0 and leaves it the caller's when an object
  // matching the key is present already.
  int insert(T* object, K key) {
    Node* update[SkiplistMaxLevel + 1];
    if (search(key, update)) return 0;
    int level = SkiplistDrawLevel();
    for (; level_ < level; ++level_) update[level_ + 1] = head_;
    Node* node = new Node(object);
    for (int i = 0; i <= level; ++i) {
      node->forward[i] = update[i]->forward[i];
      update[i]->forward[i] = node;
    }
    return 1;
  }

  // Removes the matching object and deletes it: 0 when one was removed, -1 when none matched.
  int remove(K key) {
    T* object = detach(key);
    if (!object) return -1;
    delete object;
    return 0;
  }

  // Removes the matching object and hands it to the caller; null when none matched.
  T* detach(K key) {
    Node* update[SkiplistMaxLevel + 1];
    Node* node = search(key, update);
    if (!node) return nullptr;
    for (int i = 0; i <= level_ && update[i]->forward[i] == node; ++i) {
      update[i]->forward[i] = node->forward[i];
    }
    while (level_ > 0 && !head_->forward[level_]) --level_;
    T* object = node->object;
    delete node;
    return object;
  }

 private:
  // The matching node or null; fills update (when given) with the last node before the key
  // at every level in use.
  Node* search(K key, Node** update) const {
    Node* node = head_;
    for (int i = level_; i >= 0; --i) {
      while (node->forward[i] && compare_(key, node->forward[i]->object) < 0) {
        node = node->forward[i];
      }
      if (update) update[i] = node;
    }
    Node* candidate = node->forward[0];
    return candidate && compare_(key, candidate->object) == 0 ? candidate : nullptr;
  }

  Node* head_;
  Compare compare_;
  int level_;
};
