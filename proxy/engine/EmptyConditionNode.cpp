/*
 * Prints the node as one fixed line, indented by the given number of spaces.
 */
#include "EmptyConditionNode.h"

#include <ostream>
#include <string>

void EmptyConditionNode::print(int indent, std::ostream& out) const {
  out << std::string(indent, ' ') << "Empty Condition\n";
}
