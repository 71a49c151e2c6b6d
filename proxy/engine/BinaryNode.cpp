/*
 * Prints a condition tree in order, each operand indented two spaces more than its operator's
 * label.
 */
#include "BinaryNode.h"

#include <ostream>
#include <string>

BinaryNode::BinaryNode(std::unique_ptr<ConditionNode> left, std::unique_ptr<ConditionNode> right)
    : left_(std::move(left)), right_(std::move(right)) {}

void BinaryNode::print(int indent, std::ostream& out) const {
  left_->print(indent + 2, out);
  out << std::string(indent, ' ') << label() << '\n';
  right_->print(indent + 2, out);
}
