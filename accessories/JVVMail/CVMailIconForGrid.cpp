/*
 * Gives a voice message its measures, its caption and the path of its sound file. The geometry
 * methods multiply fixed design pixels by the scale they are passed, whereas the caption's fonts
 * follow the object's own GetScale(), so the box given to DrawNameCaption has to be scaled by that
 * same factor. Both names are drawn from GetCaption on one line, and only the two-line layout goes
 * back to the separate name fields.
 */
#include "CVMailIconForGrid.h"

#include <QFontMetrics>
#include <QPainter>

#include "CArchive.h"
#include "MessageFiles.h"
#include "StoreFile.h"

namespace {

constexpr int kPictureSide = 48;
constexpr int kPictureMargin = 12;
// The caption's fonts in pixels at scale 1: 12 and 9 points at 96 dots an inch.
constexpr int kCaptionPixels = 16;
constexpr int kSmallCaptionPixels = 12;

QFont CaptionFont(int pixels, bool bold, int scale) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels * std::max(1, scale));
  font.setBold(bold);
  return font;
}

}  // namespace

const CRuntimeClass CVMailIconForGrid::classCVMailIconForGrid = {
    "CVMailIconForGrid", 0, [] { return std::unique_ptr<CObject>(new CVMailIconForGrid()); }};

const CRuntimeClass* CVMailIconForGrid::GetRuntimeClass() const {
  return &classCVMailIconForGrid;
}

QSize CVMailIconForGrid::GetPictureSize(int scale) const {
  return QSize(kPictureSide, kPictureSide) * scale;
}

QSize CVMailIconForGrid::GetPaintSize(int scale) const {
  return QSize(kPictureSide, kPictureSide) * scale;
}

QPoint CVMailIconForGrid::GetPictureOffset(int scale) const {
  return QPoint(kPictureMargin, kPictureMargin) * scale;
}

QString CVMailIconForGrid::GetCaption() const {
  return m_lastName.isEmpty() ? m_firstName : m_firstName + u' ' + m_lastName;
}

// The form check comes before the path is built, so a stored name such as "../x" yields an empty
// path. It also leaves only ASCII characters, which is why toLatin1 loses nothing.
QString CVMailIconForGrid::MessageFilePath(const QString& owner) const {
  if (!jv::vmail::IsMessageFileName(m_file)) return QString();
  return jv::mail::ChildFilePath(owner, m_file.toLatin1().constData());
}

void CVMailIconForGrid::DrawNameCaption(QPainter& painter, const QRect& box) const {
  painter.save();
  QFont font = CaptionFont(kCaptionPixels, true, GetScale());
  const QString text = GetCaption();
  const int oneLine = Qt::AlignCenter | Qt::TextSingleLine;
  // A lone first name has no second line to go to, so the small font is its last resort.
  if (m_lastName.isEmpty()) {
    if (QFontMetrics(font).horizontalAdvance(text) > box.width()) {
      font = CaptionFont(kSmallCaptionPixels, false, GetScale());
    }
    painter.setFont(font);
    painter.drawText(box, oneLine, text);
    painter.restore();
    return;
  }
  if (QFontMetrics(font).horizontalAdvance(text) <= box.width()) {
    painter.setFont(font);
    painter.drawText(box, oneLine, text);
    painter.restore();
    return;
  }
  // The box measured is 10000 high so that the wrapped text reports its full height; if that
  // exceeds the real box, two bold lines would not fit either.
  const QRect wrapped =
      QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, text);
  if (wrapped.height() > box.height()) font = CaptionFont(kSmallCaptionPixels, false, GetScale());
  painter.setFont(font);
  // The width is measured again because the font may just have shrunk: the small one can bring
  // both names back onto one line.
  if (QFontMetrics(font).horizontalAdvance(text) > box.width()) {
    const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
    // The lower half takes the odd pixel: a height of 27 gives 13 and 14.
    const QRect lower(box.left(), box.top() + box.height() / 2, box.width(),
                      box.height() - box.height() / 2);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, m_firstName);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_lastName);
  } else {
    painter.drawText(box, oneLine, text);
  }
  painter.restore();
}
