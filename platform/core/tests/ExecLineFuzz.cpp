// Fuzz target for the key-file and Exec line parsers: any text must parse without a fault;
// a key file written back must read the same; an Exec line that splits must split the same
// once joined again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ExecLine.h"
#include "KeyFile.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "exec line fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  jv::KeyFile keys = jv::KeyFile::parse(text);
  require(jv::KeyFile::parse(keys.text()).text() == keys.text(), "key file not stable");
  keys.setValue("Desktop Entry", "Exec", text);
  require(keys.value("Desktop Entry", "Exec").has_value(), "value not set");

  std::string line = jv::KeyFile::unescape(text);
  require(jv::KeyFile::unescape(jv::KeyFile::escape(line)) == line, "escape not undone");
  jv::ExecLine::Fields fields{{"/tmp/a b", "c%d"}, "icone", "Nom", "/x.desktop"};
  if (auto argv = jv::ExecLine::split(line, fields)) {
    require(jv::ExecLine::split(jv::ExecLine::join(*argv)) == argv, "join does not split back");
  }
  return 0;
}
