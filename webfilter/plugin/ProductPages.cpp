/*
 * Reads a page file whole, once ErrorPage has recognised its name.
 */
#include "ProductPages.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataRoot.h"
#include "ErrorPage.h"

namespace ProductPages {
namespace {

constexpr const char* kPageFolder = "html";

}  // namespace

std::optional<std::string> read(std::string_view name) {
  if (!ErrorPage::known(name)) return std::nullopt;
  std::ifstream in(jv::installPath() / kPageFolder / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file sets failbit on bytes alone, so it returns an empty string, not none.
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace ProductPages
