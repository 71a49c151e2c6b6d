// Web pages of real-world size and make-up for the filter's benchmark, the same on every run:
// a head with styles and scripts, a body of nested blocks, links with event handlers, pictures,
// inline SVG icons, comments and a form.
#pragma once

#include <string>
#include <vector>

// `count` pages, 20 to 400 KB each.
std::vector<std::string> GeneratePages(int count);
