// ConditionNode: one node of a parsed rule condition. A tree is never changed once parsed, so
// any number of request threads may evaluate it at once.
#pragma once

#include <iosfwd>

class _DocumentInfo;

class ConditionNode {
 public:
  ConditionNode() = default;
  ConditionNode(const ConditionNode&) = delete;
  ConditionNode& operator=(const ConditionNode&) = delete;
  virtual ~ConditionNode() = default;

  // Non-zero when the request or response facts satisfy the node.
  virtual int evaluate(_DocumentInfo& facts) const = 0;
  // How specific the node is; orders rules of equal priority.
  virtual int weight() const = 0;
  // A listing of the tree for debugging: each line indented by `indent` blanks.
  virtual void print(int indent, std::ostream& out) const = 0;
};
