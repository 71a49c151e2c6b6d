// The records of the first version's object archives (Program.inf, Kid.INF, the voice-mail
// folder's vmail.inf and each child's personal files), under the class names that version
// wrote, every class of schema 0.
//
// The records derived from CJoyvaleObject read the first version's base record (first value,
// picture id, picture file, fourth value) and write the desk's current one (picture from
// resources, picture), which in every record this program writes is resource "1799". The
// records marked read-only refuse to be written. Texts are UTF-8 here; the first version's
// files hold Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CObject.h"

namespace jv::firstversion {

// The picture of every record this program writes: the desk's resource 1799.
inline constexpr const char* kRecordPicture = "1799";

class CJoyvaleObject : public CObject {
 public:
  void Serialize(CArchive& archive) override;

  uint16_t firstValue = 0;
  uint16_t pictureId = 0;
  std::string pictureFile;
  uint16_t fourthValue = 0;
};

// One child. Read-only. After reading, `desk` holds (stored value + 10) x 1000 as a 16-bit
// number, as the first version's converter kept it.
class CKid : public CJoyvaleObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string firstName;
  std::string lastName;
  uint16_t passwordEnabled = 0;
  std::string password;
  uint16_t desk = 0;
  uint16_t scanEnabled = 0;
  uint16_t scanSpeed = 0;
  uint16_t autoProgression = 0;
  uint16_t multiApp = 0;
  uint16_t printingAllowed = 0;
  uint16_t defaultGreeting = 0;
  std::vector<uint8_t> exclusions;  // one bit per program list position, lowest bit first
  std::vector<uint16_t> accessoryIds;
  std::vector<std::string> accessoryPaths;
};

// One program; written back the same way.
class CApp : public CJoyvaleObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string title;
  std::string programFile;
  std::string folder;
  uint16_t collectDocs = 0;
  uint16_t dosMode = 0;
  uint16_t spare = 0;  // a value the first version kept after the flags, unused
};

// One collected document: the program's fields, naming the document, the program file that
// opens it and the document's folder. Read-only.
class CDoc : public CJoyvaleObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string documentFile;
  std::string programFile;
  std::string folder;
  uint16_t collectDocs = 0;
  uint16_t dosMode = 0;
  uint16_t spare = 0;
};

// One e-mail message; written back the same way.
class CEMailObject : public CJoyvaleObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string text;
  uint16_t senderNumber = 0;  // the sender's child number
  std::string day;
  std::string time;
};

// One voice message of the common list; written back the same way.
class CVMailObject : public CJoyvaleObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string soundFile;
  uint16_t spareWord = 0;
  uint32_t messageId = 0;
  std::string spareText;
  uint16_t senderNumber = 0;
};

// One address-book card: five texts, kept as read.
class CCard : public CObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string fields[5];
};

// One voice message of a child: the id of its entry in the common list.
class CVMailMsg : public CObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  uint32_t messageId = 0;
};

// One collected document in the desk's current form (collect.inf).
class CAppDoc : public CObject {
 public:
  static const CRuntimeClass runtimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override;

  std::string programKey;  // "App" + the program's number, or empty
  std::string documentPath;
};

}  // namespace jv::firstversion
