// Test-only: the first version's archive files as that version wrote them, from the records
// the reader gives, so that tests can build a first-version install. Texts are written as
// Windows-1252 (a text it cannot hold throws std::invalid_argument); a null entry writes an
// empty place of the list. A child's `desk` is written as given: the stored value, before the
// reader turns it into the desk number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FirstVersionArchives.h"

namespace jv::firstversion::writer {

std::string WriteProgramList(const std::vector<const CApp*>& programs);
std::string WriteKidList(const std::vector<const CKid*>& kids);
std::string WriteCommonVMailList(const std::vector<const CVMailObject*>& messages);
std::string WriteKidVMailList(const std::vector<uint32_t>& messageIds);
std::string WriteEMailList(const std::vector<const CEMailObject*>& messages);
std::string WriteDocList(const std::vector<const CDoc*>& documents);
std::string WriteNotepad(const Notepad& notepad);
// The value, then the first version's general list of records holding the cards.
std::string WriteRolodex(uint16_t value, const std::vector<CCard>& cards);

// Writes `bytes` as the file `path`, making its folders; throws std::runtime_error on failure.
void WriteFirstVersionFile(const std::string& path, const std::string& bytes);

}  // namespace jv::firstversion::writer
