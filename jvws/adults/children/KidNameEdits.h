// The name fields of the adults' pages that enter a child.
#pragma once

class QLineEdit;

namespace jv::adults {

// The forbidden characters of the typed names become blanks (CleanNameCharacters), the caret
// staying where it was in `edited`, the field just typed in.
void CleanTypedNames(QLineEdit* first, QLineEdit* last, QLineEdit* edited);

}  // namespace jv::adults
