// Fuzz target for the private-profile parser and editor: any bytes read as a profile must
// list and read without fault, and a write must change exactly the one value it names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "PrivateProfile.h"

namespace {

using Snapshot = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

// Aborts instead of throwing, so that the fuzzer records a crash and keeps the input that led to
// it.
void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    std::abort();
  }
}

// Made once per process and overwritten for each input.
const std::string& scratchFile() {
  static const std::string file = [] {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "jvinifuzz.XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    static std::string folder = pattern;
    // Registered after `folder` was constructed, so at exit it runs before that string is
    // destroyed.
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder + "/f.ini";
  }();
  return file;
}

// Sections keep their order and spelling; keys are folded to upper case, so a write that names a
// key in another case still compares equal.
Snapshot snapshot(const std::string& file) {
  Snapshot all;
  for (const std::string& section : jv::profileSections(file)) {
    std::map<std::string, std::string> values;
    for (const std::string& key : jv::profileKeys(file, section)) {
      values[jv::asciiUpper(key)] = jv::profileString(file, section, key, "\x01missing");
      // The result is dropped: the call only has to survive whatever bytes the value holds.
      jv::profileInt(file, section, key, -1);
    }
    all.emplace_back(section, std::move(values));
  }
  return all;
}

// Writes `value` under section/key and checks that nothing else changed.
void checkWrite(const std::string& file, const std::string& section, const std::string& key,
                const std::string& value) {
  // Has to be taken before the write, since it is the state that the write is measured against.
  Snapshot expected = snapshot(file);
  if (!jv::writeProfileString(file, section, key, value)) return;  // a name it cannot hold
  bool found = false;
  for (auto& [name, values] : expected) {
    if (jv::equalsIgnoringAsciiCase(name, section)) {
      values[jv::asciiUpper(key)] = value;
      found = true;
      break;
    }
  }
  // A section that did not exist is expected last, because the comparison is sensitive to order.
  if (!found)
    expected.emplace_back(section,
                          std::map<std::string, std::string>{{jv::asciiUpper(key), value}});
  // The default differs from both values written here, so a key that cannot be found fails the
  // check too.
  require(jv::profileString(file, section, key, "\x01missing") == value, "value not written");
  require(snapshot(file) == expected, "a write changed another value");
}

}  // namespace

// With "[S]\nk=v\n" the first write changes k to "fuzz value"; the second adds a section, which is
// then deleted again. Input without a section or a key in its first section skips the first write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = scratchFile();
  {
    // The inner scope closes the stream, so all bytes are in the file before it is read.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Snapshot before = snapshot(file);
  if (!before.empty() && !before.front().second.empty()) {
    checkWrite(file, before.front().first, before.front().second.begin()->first, "fuzz value");
  }
  // The value is made of characters that mean something elsewhere in a profile, and must come back
  // whole.
  checkWrite(file, "Fuzz Section", "Fuzz Key", "=[x]; 1");
  require(jv::deleteProfileKey(file, "Fuzz Section", "Fuzz Key"), "delete failed");
  require(jv::deleteProfileSection(file, "Fuzz Section"), "section delete failed");
  return 0;
}
