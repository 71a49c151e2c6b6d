/*
 * Writes and reads objects as a flat run of bytes, in which a class is spelled out once and
 * afterwards named by an index. Writer and reader each count indices in mapCount_ and must advance
 * it at the same points, or later class references go astray. Reading passes through Take, the
 * single place that moves the position and checks the bytes left. Faults are thrown as exceptions,
 * and objects under construction are released by their unique_ptr.
 */
#include "CArchive.h"

#include <algorithm>
#include <cstring>

#include "TextDecoding.h"

namespace {

constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Doubles as the limit of the short form. Index 0x7FFE still gives the tag 0xFFFE, but 0x7FFF
// combined with 0x8000 would read as kNewClassTag.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
constexpr size_t kMaxClassName = 64;

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool isUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t lead = uint8_t(bytes[i]);
    size_t length;
    uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    // Subtracting from the size keeps the test free of overflow and stops a sequence cut off at
    // the end.
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const uint8_t next = uint8_t(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by the length. The bytes C0 80 decode to
    // 0, below the 0x80 required of two bytes, and are refused as overlong.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

void CObject::Serialize(CArchive&) {}

CArchive::CArchive() : storing_(true) {}

CArchive::CArchive(std::string_view data) : storing_(false), data_(data) {}

void CArchive::RegisterClass(const CRuntimeClass* runtimeClass) {
  registered_.push_back(runtimeClass);
}

// Low byte first: 0x1234 is stored as 34 12.
void CArchive::WriteWord(uint16_t value) {
  buffer_.push_back(char(value & 0xFF));
  buffer_.push_back(char(value >> 8));
}

void CArchive::WriteDword(uint32_t value) {
  WriteWord(uint16_t(value & 0xFFFF));
  WriteWord(uint16_t(value >> 16));
}

// A text of 5 bytes starts with 05, one of 300 bytes with FF 2C 01. The length counts bytes, not
// characters.
void CArchive::WriteString(std::string_view utf8) {
  const size_t length = utf8.size();
  if (length < 0xFF) {
    buffer_.push_back(char(length));
  } else {
    buffer_.push_back(char(0xFF));
    // 0xFFFE after 0xFF is the class library's mark of a wide-character text, so that length
    // takes the long form too.
    if (length < 0xFFFE) {
      WriteWord(uint16_t(length));
    } else {
      WriteWord(0xFFFF);
      WriteDword(uint32_t(length));
    }
  }
  buffer_.append(utf8);
}

// A count of 0xFFFF itself takes the long form, because that word is the mark for it.
void CArchive::WriteCount(uint32_t count) {
  if (count < 0xFFFF) {
    WriteWord(uint16_t(count));
  } else {
    WriteWord(0xFFFF);
    WriteDword(count);
  }
}

void CArchive::WriteBytes(std::string_view bytes) {
  buffer_.append(bytes);
}

// In a fresh archive the first class gets index 1 and its object index 2. A second object of that
// class is then written with the tag 0x8001 and takes index 3 itself.
void CArchive::WriteClassTag(const CRuntimeClass* runtimeClass) {
  const auto known = storedClasses_.find(runtimeClass);
  if (known != storedClasses_.end()) {
    if (known->second < kBigObjectTag) {
      WriteWord(uint16_t(kClassTag | known->second));
    } else {
      WriteWord(kBigObjectTag);
      WriteDword(kBigClassTag | known->second);
    }
    return;
  }
  const std::string_view name = runtimeClass->m_lpszClassName;
  WriteWord(kNewClassTag);
  WriteWord(runtimeClass->m_wSchema);
  WriteWord(uint16_t(name.size()));
  buffer_.append(name);
  storedClasses_[runtimeClass] = mapCount_++;
}

void CArchive::WriteObject(CObject* object) {
  if (object == nullptr) {
    WriteWord(kNullTag);
    return;
  }
  WriteClassTag(object->GetRuntimeClass());
  // Counted before the record is written, so objects nested inside get higher indices. ReadObject
  // counts in the same order.
  ++mapCount_;  // the object's own index
  object->Serialize(*this);
}

// The view returned points into the archive's data and is not a copy. Comparing with Remaining,
// and not adding to the position, means a huge size cannot wrap around.
std::string_view CArchive::Take(size_t size) {
  if (size > Remaining()) throw CArchiveException("archive ends inside a record");
  const std::string_view bytes = data_.substr(position_, size);
  position_ += size;
  return bytes;
}

uint16_t CArchive::ReadWord() {
  const std::string_view bytes = Take(2);
  return uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
}

uint32_t CArchive::ReadDword() {
  // Read in a statement of its own because C++ does not fix the order in which the operands of |
  // are evaluated, and the low word must come first.
  const uint32_t low = ReadWord();
  return low | uint32_t(ReadWord()) << 16;
}

std::string CArchive::ReadString() {
  uint32_t length = uint8_t(Take(1)[0]);
  if (length == 0xFF) {
    length = ReadWord();
    if (length == 0xFFFF) length = ReadDword();
  }
  const std::string_view bytes = Take(length);
  if (textForm_ == TextForm::kUtf8OrWindows1252 && isUtf8(bytes)) return std::string(bytes);
  return jv::decodeWindows1252(bytes);
}

// Bounds the count before a caller reserves memory for it: with 10 bytes left and items of at
// least 2, a count of 6 throws. A minimum of 0 turns the check off.
uint32_t CArchive::ReadCount(size_t minimumItemSize) {
  uint32_t count = ReadWord();
  if (count == 0xFFFF) count = ReadDword();
  if (minimumItemSize > 0 && count > Remaining() / minimumItemSize) {
    throw CArchiveException("archive count larger than its data");
  }
  return count;
}

std::string CArchive::ReadBytes(size_t size) {
  return std::string(Take(size));
}

// A class is accepted only if it is registered, can be created and has the same schema. It takes
// its index after these checks, as the writer gave it one after the name.
const CRuntimeClass* CArchive::ReadNewClass() {
  const uint16_t schema = ReadWord();
  const uint16_t length = ReadWord();
  if (length == 0 || length > kMaxClassName) throw CArchiveException("bad class name in archive");
  const std::string_view name = Take(length);
  const auto found = std::find_if(registered_.begin(), registered_.end(),
                                  [&](auto* c) { return name == c->m_lpszClassName; });
  if (found == registered_.end() || (*found)->m_pfnCreateObject == nullptr) {
    throw CArchiveException("archive names a class the reader does not make");
  }
  if ((*found)->m_wSchema != schema) throw CArchiveException("archive class of another schema");
  loadedClasses_[mapCount_++] = *found;
  return *found;
}

const CRuntimeClass* CArchive::ReadClassTag(uint32_t tag) {
  // Tested first, since 0xFFFF also has the kClassTag bit set and would otherwise pass for an
  // index.
  if (tag == kNewClassTag) return ReadNewClass();
  uint32_t index;
  if (tag == kBigObjectTag) {
    const uint32_t big = ReadDword();
    if (!(big & kBigClassTag)) throw CArchiveException("archive refers back to an object");
    index = big & ~kBigClassTag;
  } else if (tag & kClassTag) {
    index = tag & ~uint32_t(kClassTag);
  } else {
    throw CArchiveException("archive refers back to an object");
  }
  const auto known = loadedClasses_.find(index);
  if (known == loadedClasses_.end()) throw CArchiveException("archive refers to an unknown class");
  return known->second;
}

std::unique_ptr<CObject> CArchive::ReadObject() {
  return ReadObject(nullptr);
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* expected) {
  const uint16_t tag = ReadWord();
  if (tag == kNullTag) return nullptr;
  const CRuntimeClass* runtimeClass = ReadClassTag(tag);
  // Classes are compared by address, so `expected` must be the same static object that was
  // registered.
  if (expected && runtimeClass != expected)
    throw CArchiveException("archive object of another class");
  if (nesting_ == kMaxNesting) throw CArchiveException("archive objects nest too deep");
  std::unique_ptr<CObject> object = runtimeClass->m_pfnCreateObject();
  ++mapCount_;
  ++nesting_;
  try {
    object->Serialize(*this);
  } catch (...) {
    // The depth is restored on a fault too, so a reader that catches it and keeps what it has can
    // go on with a correct count.
    --nesting_;
    throw;
  }
  --nesting_;
  return object;
}

void WriteObjectList(CArchive& archive, const std::vector<CObject*>& objects) {
  archive.WriteCount(uint32_t(objects.size()));
  for (CObject* object : objects) archive.WriteObject(object);
}

// A null tag gives a null entry, even when `expected` is set, so callers must allow for empty
// places in the list.
std::vector<std::unique_ptr<CObject>> ReadObjectList(CArchive& archive,
                                                     const CRuntimeClass* expected) {
  const uint32_t count = archive.ReadCount(2);  // each object takes a tag at least
  std::vector<std::unique_ptr<CObject>> objects;
  objects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) objects.push_back(archive.ReadObject(expected));
  return objects;
}
