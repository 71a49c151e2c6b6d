// Edits of a message head, line by line (lines end in CR LF). A line matches a name or a new
// line when it equals it, ignoring case, up to and including the first ':'. A matching line
// after which nothing follows does not count. Each edit returns the new head, or nothing
// when no line matched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace HeaderLines {

// Replaces the first line matching `line` by it (CR LF added when it does not end in LF).
std::optional<std::string> replace(std::string_view head, std::string_view line);
// Removes the first line matching `name` (which ends in ':') with its CR LF.
std::optional<std::string> remove(std::string_view head, std::string_view name);
// Removes every line matching `name`; the head as it was when none does.
std::string removeAll(std::string_view head, std::string_view name);
// Inserts `line` (without its CR LF) before the empty line that ends the head.
std::string add(std::string_view head, std::string_view line);

}  // namespace HeaderLines
