// Reading the first version's archive files, and writing the records that go back into
// archives (a child's address book and collected documents).
//
// The files are outside input: each reader takes the whole file and gives nothing when it is
// not an archive of its kind (cut short, a count or length beyond the data, a class that is not
// the expected one or not registered, a reference to something not read before, objects nested
// too deep); such a file counts as one that cannot be opened. Only the first version's own
// classes (FirstVersionRecords.h and the lists named here) are made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FirstVersionRecords.h"

namespace jv::firstversion {

// The entries of a list in order; a null entry is an empty place of the list.
template <class Record>
using Entries = std::vector<std::unique_ptr<Record>>;

// "Ad1\Program.inf": a CAppList.
std::optional<Entries<CApp>> ReadProgramList(std::string_view bytes);
// "Ad1\Kid.INF": a CKidList.
std::optional<Entries<CKid>> ReadKidList(std::string_view bytes);
// "Ad1\VMail\vmail.inf": a CVMailList, the voice messages of all children.
std::optional<Entries<CVMailObject>> ReadCommonVMailList(std::string_view bytes);
// A child's "vmail.inf": a CVMailMsgList naming entries of the common list.
std::optional<Entries<CVMailMsg>> ReadKidVMailList(std::string_view bytes);
// A child's "email.inf": a CEMailList.
std::optional<Entries<CEMailObject>> ReadEMailList(std::string_view bytes);
// A child's "document.inf": a CDocList.
std::optional<Entries<CDoc>> ReadDocList(std::string_view bytes);

// A child's "notepad.inf". A child without one has the note font 8101, border 0 and no text.
struct Notepad {
  int16_t font = 8101;
  int16_t border = 0;
  std::string text;
};
std::optional<Notepad> ReadNotepad(std::string_view bytes);

// A child's "rolodex.inf": a 16-bit value and one object of any of the first version's
// classes (null when the file holds none). Only an object that can be written again reads.
struct Rolodex {
  uint16_t value = 0;
  std::unique_ptr<CObject> object;
};
std::optional<Rolodex> ReadRolodex(std::string_view bytes);
// The same value and object, records in their current form.
std::string EncodeRolodex(const Rolodex& rolodex);

// "collect.inf": the class library's plain object list of the documents.
std::string EncodeDocumentList(std::vector<CAppDoc> documents);

// The bytes of a file; none when it does not exist or cannot be read.
std::optional<std::string> ReadArchiveFile(const std::string& path);

}  // namespace jv::firstversion
