// The first version's archive readers over hostile bytes: every reader takes the bytes, and
// each either reads them or refuses them, never crashes; what reads as an address book can be
// written again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FirstVersionArchives.h"

using namespace jv::firstversion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadProgramList(bytes);
  ReadKidList(bytes);
  ReadCommonVMailList(bytes);
  ReadKidVMailList(bytes);
  ReadEMailList(bytes);
  ReadDocList(bytes);
  ReadNotepad(bytes);
  if (std::optional<Rolodex> rolodex = ReadRolodex(bytes)) EncodeRolodex(*rolodex);
  return 0;
}
