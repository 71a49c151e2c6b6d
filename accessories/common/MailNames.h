// The texts the mail windows and printouts make from children's folder names and from the
// time of sending.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace jv::mail {

// The part of a folder name before its first '_' (the whole name when there is none) and the
// part after it (empty when there is none).
QString GetFirstName(const QString& child);
QString GetLastName(const QString& child);
// Every '_' a blank: "Anna_Martin" gives "Anna Martin".
QString FullName(const QString& child);
// The first name, a blank, the last name's first character and '.': "Anna M."; the full name
// when there is no '_'.
QString ShortName(const QString& child);

// One line of a list of recipients in a header.
struct HeaderLine {
  QString text;
  bool smallFont = false;  // neither name form fits: the line is written smaller
};

// The lines that name `recipients`, at most `maxLines`; the last ends in " ..." when more
// recipients follow. A full name that does not fit (by `fits`) gives way to the short name,
// and one that still does not fit is marked for the small font.
QList<HeaderLine> RecipientHeaderLines(const QStringList& recipients, int maxLines,
                                       const std::function<bool(const QString&)>& fits);

// The weekday of sending as the mail keeps it, in English whatever the process locale:
// "Monday".
QString MailWeekday(const QDateTime& when);
// The time of sending: the hour from 1 to 12 without a leading zero, the minutes, a blank and
// "a.m." or "p.m.": "9:05 a.m.", "12:30 p.m.".
QString MailTimeText(const QTime& time);

}  // namespace jv::mail
