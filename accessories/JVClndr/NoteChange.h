// What a change of the note box's text does to the selected day.
#pragma once

#include <QString>

namespace jv::calendar {

// A note of nothing but spaces, carriage returns and line feeds.
bool IsBlankNote(const QString& text);

enum class NoteChange {
  Store,           // the day keeps a note: store the new text
  StoreAndMark,    // the day gets a note: store it and show the "NOTE" mark
  ClearAndUnmark,  // the note went blank: store an empty note and take the mark away
  Nothing,
};

// `textNotBlank`: the box's text is not blank; `dayHasNote`: the day had a note.
NoteChange NoteChangeFor(bool textNotBlank, bool dayHasNote);

}  // namespace jv::calendar
