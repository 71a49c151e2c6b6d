/*
 * Derives the display forms of a child's name by cutting the folder name at the separator from the
 * desk strings, and formats the sending time. RecipientHeaderLines combines the name forms with a
 * caller's measuring function.
 */
#include "MailNames.h"

#include <array>

#include "DeskStrings.h"

namespace jv::mail {

namespace {

QString Separator() {
  return QString::fromStdString(DeskString(IDS_NAME_SEPARATOR));
}

constexpr const char* kMore = " ...";

}  // namespace

QString GetFirstName(const QString& child) {
  const qsizetype at = child.indexOf(Separator());
  return at < 0 ? child : child.left(at);
}

QString GetLastName(const QString& child) {
  const QString separator = Separator();
  const qsizetype at = child.indexOf(separator);
  return at < 0 ? QString() : child.mid(at + separator.size());
}

// Replaces each separator, while the other forms cut at the first: "Anna_Martin_Roy" has the last
// name "Martin_Roy", the full name "Anna Martin Roy" and the short name "Anna M."
QString FullName(const QString& child) {
  QString name = child;
  return name.replace(Separator(), QStringLiteral(" "));
}

QString ShortName(const QString& child) {
  const QString separator = Separator();
  const qsizetype at = child.indexOf(separator);
  if (at < 0) return FullName(child);
  return child.left(at) + u' ' + child.mid(at + separator.size(), 1) + u'.';
}

QList<HeaderLine> RecipientHeaderLines(const QStringList& recipients, int maxLines,
                                       const std::function<bool(const QString&)>& fits) {
  QList<HeaderLine> lines;
  for (qsizetype i = 0; i < recipients.size() && i < maxLines; ++i) {
    // The mark is part of the text that is measured. With 5 recipients and 3 lines, the third line
    // must fit together with its " ...".
    const QString more = i == maxLines - 1 && recipients.size() > maxLines ? kMore : "";
    HeaderLine line{FullName(recipients[i]) + more, false};
    if (!fits(line.text)) {
      line.text = ShortName(recipients[i]) + more;
      line.smallFont = !fits(line.text);
    }
    lines.append(line);
  }
  return lines;
}

QString MailWeekday(const QDateTime& when) {
  static constexpr std::array<const char*, 7> kDays = {
      "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday. The date must be valid, since an invalid
  // one gives 0 and no index.
  return QString::fromLatin1(kDays[static_cast<size_t>(when.date().dayOfWeek() - 1)]);
}

QString MailTimeText(const QTime& time) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1:%2 %3")
      .arg(hour12)
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m."));
}

}  // namespace jv::mail
