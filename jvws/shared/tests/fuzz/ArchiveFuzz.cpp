// The archive reader over hostile bytes: a list of objects of the mail grid's record shape
// (a WORD and a text, a text, a WORD, five texts) must read or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CArchive.h"

namespace {

class MailShaped : public CObject {
 public:
  static const CRuntimeClass classMailShaped;
  static std::unique_ptr<CObject> Create() { return std::make_unique<MailShaped>(); }
  const CRuntimeClass* GetRuntimeClass() const override { return &classMailShaped; }
  void Serialize(CArchive& archive) override {
    archive.ReadWord();
    for (int i = 0; i < 2; ++i) archive.ReadString();
    archive.ReadWord();
    for (int i = 0; i < 5; ++i) archive.ReadString();
  }
};

const CRuntimeClass MailShaped::classMailShaped = {"CMailIconForGrid", 0, &MailShaped::Create};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CArchive archive(std::string_view(reinterpret_cast<const char*>(data), size));
  archive.RegisterClass(&MailShaped::classMailShaped);
  try {
    ReadObjectList(archive);
  } catch (const CArchiveException&) {
  }
  return 0;
}
