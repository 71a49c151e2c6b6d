// A stack of integers; the filter keeps on it the depths at which ActiveX-style objects
// (objects with a classid) were opened.
#pragma once

#include <vector>

class IntStack {
 public:
  void push(int value) { values_.push_back(value); }
  // Removes and returns the top; -1 when empty.
  int pop();
  // The top; -1 when empty.
  int top() const { return values_.empty() ? -1 : values_.back(); }
  // Removes everything; returns how many there were.
  int clear();

 private:
  std::vector<int> values_;
};
