/*
 * Decides from the new text and the day's earlier state what happens to a note and its mark; an
 * empty text counts as blank, since all_of holds for no characters.
 */
#include "NoteChange.h"

#include <algorithm>

namespace jv::calendar {

bool IsBlankNote(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; });
}

NoteChange NoteChangeFor(bool textNotBlank, bool dayHasNote) {
  if (textNotBlank) return dayHasNote ? NoteChange::Store : NoteChange::StoreAndMark;
  return dayHasNote ? NoteChange::ClearAndUnmark : NoteChange::Nothing;
}

}  // namespace jv::calendar
