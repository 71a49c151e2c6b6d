// ProductPages: the product's pages read from the html folder of the install path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ProductPages {

// The page's bytes; none when the name is not one of the product's pages or it cannot be read.
std::optional<std::string> read(std::string_view name);

}  // namespace ProductPages
