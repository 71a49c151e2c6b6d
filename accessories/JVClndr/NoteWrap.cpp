/*
 * Cuts a note into printed lines by trial. WrapNote takes the longest candidate first and lets
 * Shorten trim a working copy until the caller's width function says it fits, then removes that
 * line from the remaining text and starts again.
 */
#include "NoteWrap.h"

namespace jv::calendar {

namespace {

bool IsLineBreak(QChar c) {
  return c == u'\r' || c == u'\n';
}

qsizetype FirstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (IsLineBreak(text[i])) return i;
  }
  return -1;
}

QString UpToLineBreak(const QString& text) {
  const qsizetype at = FirstLineBreak(text);
  return at < 0 ? text : text.left(at);
}

// One cut of the working copy: always shorter, so the cutting ends.
void Shorten(QString& working) {
  const qsizetype lineBreak = FirstLineBreak(working);
  if (lineBreak >= 0) {
    qsizetype end = lineBreak;
    while (end < working.size() && IsLineBreak(working[end])) ++end;
    // Cutting after the breaks helps only if text follows them. Otherwise nothing would get
    // shorter, so "ab\n" falls through to the space or letter cut.
    if (end < working.size()) {
      working.truncate(end);
      return;
    }
  }
  const qsizetype space = working.lastIndexOf(u' ');
  if (space >= 0) {
    working.truncate(space);
  } else {
    working.chop(1);
  }
}

}  // namespace

QStringList WrapNote(const QString& note, int boxWidth,
                     const std::function<int(const QString&)>& width) {
  QStringList lines;
  QString remaining = note;
  while (!remaining.isEmpty() && lines.size() < kNoteLines) {
    QString working = remaining;
    QString candidate = UpToLineBreak(working);
    // If not even one letter fits, the candidate ends up empty and an empty line is added; the
    // line limit still ends the outer loop.
    while (!candidate.isEmpty() && width(candidate) > boxWidth) {
      Shorten(working);
      candidate = UpToLineBreak(working);
    }
    lines.append(candidate);
    remaining.remove(0, candidate.size());
    qsizetype blanks = 0;
    while (blanks < remaining.size() &&
           (IsLineBreak(remaining[blanks]) || remaining[blanks] == u' ')) {
      ++blanks;
    }
    remaining.remove(0, blanks);
  }
  return lines;
}

}  // namespace jv::calendar
