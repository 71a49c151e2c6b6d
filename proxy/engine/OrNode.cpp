/*
 * Evaluates the right operand only when the left one gives 0.
 */
#include "OrNode.h"

#include <algorithm>

int OrNode::evaluate(_DocumentInfo& facts) const {
  int value = left().evaluate(facts);
  return value ? value : right().evaluate(facts);
}

int OrNode::weight() const {
  return std::max(left().weight(), right().weight());
}
