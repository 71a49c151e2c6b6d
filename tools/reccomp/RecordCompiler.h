// The resource-record compiler: readable text to the little-endian bytes of a custom resource
// record (a theme's desk record, an accessory's id, its settings entry…). The text format is
// described in README.md beside this file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace reccomp {

// A fault in a record's text, at a line counted from 1.
class RecordError : public std::runtime_error {
 public:
  RecordError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// The bytes of the record that `text` describes. Throws RecordError at the first fault.
std::string compileRecord(std::string_view text);

}  // namespace reccomp
