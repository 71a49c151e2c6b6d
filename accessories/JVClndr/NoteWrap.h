// How a note is cut into the lines of a printed day cell: at most six lines, each the rest of
// the text up to its first line break, shortened (at its last space, else by its last letter)
// until it fits; the blanks and line breaks after a line are dropped.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace jv::calendar {

constexpr int kNoteLines = 6;

// `width` measures a text in the units of `boxWidth`.
QStringList WrapNote(const QString& note, int boxWidth,
                     const std::function<int(const QString&)>& width);

}  // namespace jv::calendar
