#include "KidNames.h"

#include "CKid.h"
#include "CKidList.h"
#include "DeskStrings.h"
#include "FileNames.h"

namespace jv::adults {
namespace {

bool ReplaceForbidden(std::string& name) {
  const std::string forbidden = DeskString(IDS_NAME_FORBIDDEN_CHARACTERS);
  bool replaced = false;
  for (char& c : name) {
    if (forbidden.find(c) != std::string::npos) {
      c = ' ';
      replaced = true;
    }
  }
  return replaced;
}

// Not empty and only dots and blanks: a name that gives no folder of its own ("." or "..",
// or nothing once the trailing dots go).
bool IsDotsAndBlanks(const std::string& name) {
  return !name.empty() && name.find_first_not_of(". ") == std::string::npos;
}

// The folder name of a child with these names.
std::string FolderOf(const std::string& first, const std::string& last) {
  CKid kid(nullptr);
  kid.m_firstName = first;
  kid.m_lastName = last;
  return kid.GetFolderName();
}

}  // namespace

bool CleanNameCharacters(std::string& first, std::string& last) {
  return ReplaceForbidden(first) || ReplaceForbidden(last);
}

std::string TrimBlanks(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

NameProblem CheckKidNames(const std::string& first, const std::string& last,
                          const std::string& rememberedFirst, const std::string& rememberedLast,
                          const CKidList* kids) {
  if (first.empty() || IsDotsAndBlanks(first)) return NameProblem::BadFirstName;
  if (IsDotsAndBlanks(last)) return NameProblem::BadLastName;
  if (EqualsIgnoringCase(first, rememberedFirst) && EqualsIgnoringCase(last, rememberedLast)) {
    return NameProblem::None;
  }
  if (kids == nullptr) return NameProblem::None;
  // Names that differ only by trailing dots give one folder: they would share it.
  const std::string folder = FolderOf(first, last);
  for (const CKid* kid : kids->Kids()) {
    const bool sameNames =
        EqualsIgnoringCase(kid->m_firstName, first) && EqualsIgnoringCase(kid->m_lastName, last);
    if (sameNames || kid->GetFolderName() == folder) return NameProblem::Duplicate;
  }
  return NameProblem::None;
}

}  // namespace jv::adults
