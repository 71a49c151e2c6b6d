// The class library's archive format, the form the mail file and the grid items are kept in.
//
// All numbers are little-endian. A text is its length followed by its bytes without
// terminator: one byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF,
// 0xFFFF and a 32-bit length. Texts are written as UTF-8; a text read that is not valid UTF-8
// is Windows-1252, as the earlier edition wrote it. A count is a 16-bit number below 0xFFFF,
// else 0xFFFF and a 32-bit number.
//
// An object is written as a tag and then its own record:
//   0x0000                  no object;
//   0xFFFF schema len name  a class not seen before in this archive (16-bit schema and name
//                           length, then the name);
//   0x8000 | index          a class seen before, by its index;
//   0x7FFF, 0x80000000 | index   the same when the index does not fit in 15 bits.
// Indices count from 1 over every new class and every object in the order they appear.
//
// A loading archive treats its bytes as untrusted: every length and count is checked against
// the bytes left, only registered classes with their own schema are made, and an object may
// not be a back-reference to one read before (each object is owned by what holds it), and
// objects nest at most kMaxNesting deep. Any fault throws CArchiveException.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CObject.h"
#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CArchiveException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JVWSSHARED_EXPORT CArchive {
 public:
  // A storing archive: the bytes go to Buffer().
  CArchive();
  // A loading archive over `data`, which must outlive it.
  explicit CArchive(std::string_view data);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }
  const std::string& Buffer() const { return buffer_; }
  // Bytes not read yet.
  size_t Remaining() const { return data_.size() - position_; }

  // The classes a loading archive may make.
  void RegisterClass(const CRuntimeClass* runtimeClass);

  // How a loading archive reads texts: as UTF-8 when they are, else Windows-1252 (the desk's
  // own files), or always as Windows-1252 (files written before this system, where bytes
  // that happen to form UTF-8 are still Windows-1252 text).
  enum class TextForm { kUtf8OrWindows1252, kWindows1252 };
  void SetTextForm(TextForm form) { textForm_ = form; }

  // How deep objects may nest inside objects, the outermost counting as 1.
  static constexpr int kMaxNesting = 32;

  void WriteWord(uint16_t value);
  void WriteDword(uint32_t value);
  void WriteString(std::string_view utf8);
  void WriteCount(uint32_t count);
  void WriteBytes(std::string_view bytes);
  // The object's tag and record; null writes the null tag.
  void WriteObject(CObject* object);

  uint16_t ReadWord();
  uint32_t ReadDword();
  std::string ReadString();
  // A count, at most the number of items of `minimumItemSize` bytes that the data left holds.
  uint32_t ReadCount(size_t minimumItemSize);
  std::string ReadBytes(size_t size);
  // Null for the null tag.
  std::unique_ptr<CObject> ReadObject();
  // The same for an object that must be of class `expected`: any other class is refused
  // before an object is made, so nested records cannot nest without end.
  std::unique_ptr<CObject> ReadObject(const CRuntimeClass* expected);

  // A reader that keeps what it read before a fault marks the archive damaged and returns
  // what it has; the readers that hold it then read nothing more and keep theirs too.
  void MarkDamaged() { damaged_ = true; }
  bool IsDamaged() const { return damaged_; }

 private:
  void WriteClassTag(const CRuntimeClass* runtimeClass);
  const CRuntimeClass* ReadClassTag(uint32_t tag);
  const CRuntimeClass* ReadNewClass();
  std::string_view Take(size_t size);

  bool storing_;
  std::string buffer_;
  std::string_view data_;
  size_t position_ = 0;
  TextForm textForm_ = TextForm::kUtf8OrWindows1252;
  bool damaged_ = false;
  int nesting_ = 0;        // objects being read
  uint32_t mapCount_ = 1;  // the next index
  std::map<const CRuntimeClass*, uint32_t> storedClasses_;
  std::map<uint32_t, const CRuntimeClass*> loadedClasses_;
  std::vector<const CRuntimeClass*> registered_;
};

// A list of objects as the class library's object list keeps it: the count, then each object.
JVWSSHARED_EXPORT void WriteObjectList(CArchive& archive, const std::vector<CObject*>& objects);
// With `expected`, every object must be of that class (see ReadObject).
JVWSSHARED_EXPORT std::vector<std::unique_ptr<CObject>> ReadObjectList(
    CArchive& archive, const CRuntimeClass* expected = nullptr);
