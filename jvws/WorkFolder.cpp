/*
 * Lends the children's preference files to started programs through numbered folders and takes
 * them back afterwards. PrepareWorkFolders writes the names record and sets each child's
 * m_workSlot; SavePrefsFromWorkFolder uses that slot and resets it. After an unclean end the slots
 * in memory are lost, so RecoverWorkFolder matches by the names in the record. It has to run
 * before PrepareWorkFolders, which deletes the old folder first.
 */
#include "WorkFolder.h"

#include <QtEndian>
#include <filesystem>

#include "AtomicFile.h"
#include "CKid.h"
#include "CKidList.h"
#include "DeskStrings.h"
#include "SettingsFolders.h"
#include "Utf8Prefix.h"
#include "util32/FolderTree.h"

namespace jv {
namespace {

constexpr size_t kNameField = 16;
constexpr size_t kEntrySize = 2 * kNameField + 2;

void AppendName(std::string* out, const std::string& name) {
  // At most 15 of the 16 bytes are used, so the padding leaves at least one NUL at the end.
  std::string field = name.substr(0, Utf8Prefix(name, kNameField - 1));
  field.resize(kNameField, '\0');
  *out += field;
}

void AppendWord(std::string* out, int value) {
  const uint16_t word = qToLittleEndian(uint16_t(value));
  out->append(reinterpret_cast<const char*>(&word), 2);
}

int ReadWord(const std::string& bytes, size_t at) {
  return qFromLittleEndian<uint16_t>(bytes.data() + at);
}

std::string ReadName(const std::string& bytes, size_t at) {
  const std::string field = bytes.substr(at, kNameField);
  // A field without a NUL is taken whole, as find then gives npos.
  return field.substr(0, field.find('\0'));
}

// Cuts just as AppendName does, so that a longer name still equals its stored form.
std::string Cut(const std::string& name) {
  return name.substr(0, Utf8Prefix(name, kNameField - 1));
}

}  // namespace

std::string MakeKidNamesRecord(const CKidList& kids) {
  std::string out;
  AppendWord(&out, int(kids.GetCount()));
  int number = 1;
  for (const CKid* kid : kids.Kids()) {
    AppendName(&out, kid->m_firstName);
    AppendName(&out, kid->m_lastName);
    AppendWord(&out, number++);
  }
  return out;
}

std::vector<KidNamesEntry> ReadKidNamesRecord(const std::string& bytes) {
  std::vector<KidNamesEntry> entries;
  if (bytes.size() < 2) return entries;
  const int count = ReadWord(bytes, 0);
  // The count is not relied on alone: a count of 3 in 70 bytes yields two entries, as the third
  // would need 104.
  for (int n = 0; n < count && 2 + (n + 1) * kEntrySize <= bytes.size(); ++n) {
    const size_t at = 2 + n * kEntrySize;
    entries.push_back({ReadName(bytes, at), ReadName(bytes, at + kNameField),
                       ReadWord(bytes, at + 2 * kNameField)});
  }
  return entries;
}

std::string WorkFolderPath() {
  return GetInstallPath() + DeskString(IDS_WORK_FOLDER);
}

void ClearWorkFolder() {
  DeleteFolderTree(WorkFolderPath());
}

void PrepareWorkFolders(const CKidList& kids) {
  ClearWorkFolder();
  const std::filesystem::path folder = WorkFolderPath();
  std::error_code error;
  // The error is not looked at, because a missing folder makes the write below fail.
  std::filesystem::create_directories(folder, error);
  if (!WriteFileAtomically(folder / DeskString(IDS_KID_NAMES_FILE), MakeKidNamesRecord(kids))) {
    return;
  }
  int number = 1;
  for (CKid* kid : kids.Kids()) {
    // Runs over the list in the same order as MakeKidNamesRecord, so slot and recorded number
    // agree.
    kid->m_workSlot = number++;
    kid->CopyPrefsToWorkFolder(kid->m_folderName, kid->m_workSlot);
  }
}

void SavePrefsFromWorkFolder(const CKidList& kids) {
  for (CKid* kid : kids.Kids()) {
    // Slot 0 marks a child without a folder, such as one added since the folders were prepared.
    if (kid->m_workSlot <= 0) continue;
    kid->SavePrefsFromWorkFolder(kid->m_folderName, kid->m_workSlot);
    // Resetting the slot makes a second call pass this child over.
    kid->m_workSlot = 0;
  }
}

void RecoverWorkFolder(const CKidList& kids) {
  std::string bytes;
  {
    const std::filesystem::path file =
        std::filesystem::path(WorkFolderPath()) / DeskString(IDS_KID_NAMES_FILE);
    FILE* in = std::fopen(file.c_str(), "rb");
    // Without the record there is nothing to match, so nothing is brought back.
    if (!in) return;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      bytes.append(buffer, got);
    std::fclose(in);
  }
  for (const KidNamesEntry& entry : ReadKidNamesRecord(bytes)) {
    for (CKid* kid : kids.Kids()) {
      // An entry whose child is no longer in the list matches nobody and is skipped.
      if (Cut(kid->m_firstName) == entry.firstName && Cut(kid->m_lastName) == entry.lastName) {
        kid->SavePrefsFromWorkFolder(kid->m_folderName, entry.number);
        break;
      }
    }
  }
}

}  // namespace jv
