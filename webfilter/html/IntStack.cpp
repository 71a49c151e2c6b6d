/*
 * Takes values off the vector's end; a stored -1 would look like an empty stack.
 */
#include "IntStack.h"

int IntStack::pop() {
  if (values_.empty()) return -1;
  int value = values_.back();
  values_.pop_back();
  return value;
}

int IntStack::clear() {
  int count = static_cast<int>(values_.size());
  values_.clear();
  return count;
}
