// ProductPages: the product's pages read from the html folder of the install path that the
// registry gives (the data root's install folder when it gives none); the product key is
// opened for reading only and never created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ProductPages {

// The page's bytes; none when the name is not one of the product's pages or it cannot be read.
std::optional<std::string> read(std::string_view name);

}  // namespace ProductPages
