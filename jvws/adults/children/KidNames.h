// The rules a child's names follow in the child settings window: the characters a folder
// name may not hold become blanks as they are typed, names are kept without blanks at their
// ends, and a new pair of names must be usable and not another child's.
#pragma once

#include <string>

class CKidList;

namespace jv::adults {

// Every character of the forbidden set (`\ / ; * ? " < > | _ :`) in the first name becomes a
// blank; when the first name had none, the same is done to the last name. Whether a
// character was replaced.
bool CleanNameCharacters(std::string& first, std::string& last);

// Without blanks at either end.
std::string TrimBlanks(const std::string& text);

enum class NameProblem {
  None,
  // Message 59197, focus on the first name: it is empty, or only dots and blanks.
  BadFirstName,
  // Message 59197, focus on the last name: only dots and blanks.
  BadLastName,
  // Message 59198: another child has these names, or the folder they give.
  Duplicate,
};

// Checks the trimmed names a sheet is about to save. The duplicate test runs only when the
// names differ, ignoring case, from `rememberedFirst` and `rememberedLast`, the child's names
// when the sheet opened (or the last child was added).
NameProblem CheckKidNames(const std::string& first, const std::string& last,
                          const std::string& rememberedFirst, const std::string& rememberedLast,
                          const CKidList* kids);

}  // namespace jv::adults
