/*
 * Renders a message onto one page of the device a painter is attached to. PrintMail starts the
 * print job and hands its painter to DrawMailPage, which scales its layout to the device's
 * resolution, draws the header and then the rows that WrappedLines reads out of the text box. The
 * rows keep the box's own wrapping and are not folded again for the paper's width. An item selects
 * the sender header; without one, the number of recipients decides between a picture with names
 * and a list of names.
 */
#include "PrintMail.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBlock>
#include <QTextLayout>

#include "CImage.h"
#include "CMailIconForGrid.h"
#include "KidPicture.h"
#include "MailNames.h"

namespace jv::mail {

namespace {

constexpr int kTextPoints = 27;
constexpr int kMaxNameLines = 3;
const QString kToWord = QString::fromUtf8("à :");
const QString kFromWord = QStringLiteral("de : ");

}  // namespace

QStringList WrappedLines(const QPlainTextEdit* box) {
  QStringList lines;
  QTextDocument* document = box->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // The plain text layout works lazily; asking for a block's rectangle forces its layout, so
    // blocks not yet scrolled into view also have lines to read below.
    document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    // A block without lines still adds one row, so the rows after it keep their place.
    if (!layout || layout->lineCount() == 0) {
      lines.append(text);
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QString part = text.mid(line.textStart(), line.textLength());
      if (part.endsWith(u'\t')) part.chop(1);
      lines.append(part);
    }
  }
  return lines;
}

int DrawMailPage(QPainter& painter, const QPlainTextEdit* box, const CMailIconForGrid* item,
                 const QStringList& recipients) {
  QPaintDevice* device = painter.device();
  const int px = device->logicalDpiX();
  const int py = device->logicalDpiY();
  const int pageWidth = device->width();
  const int pageHeight = device->height();
  const int margin = px / 2;
  const int textTop = 3 * py;

  QFont font(QStringLiteral("Arial"));
  // Points become pixels at the device's own resolution: at 100 dots per inch, 27 * 100 / 72 gives
  // 37.
  font.setPixelSize(kTextPoints * py / 72);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font, device);
  const int xw = metrics.horizontalAdvance(u'X');
  const int xh = metrics.height();
  // Tabs stop every eight average characters from the line's start, as on the screen.
  const int tabStop = std::max(1, 8 * metrics.averageCharWidth());
  const auto write = [&](int x, int y, const QString& text) {
    int at = x;
    const QStringList parts = text.split(u'\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
      // Moves to the next stop strictly to the right, so text that ends exactly on a stop still
      // gets a gap: with stops every 80, offsets 80 and 85 both go to 160.
      if (i > 0) at = x + ((at - x) / tabStop + 1) * tabStop;
      painter.drawText(QRect(at, y, std::max(1, pageWidth - at), xh),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, parts[i]);
      at += metrics.horizontalAdvance(parts[i]);
    }
  };

  const QString word = item ? kFromWord : kToWord;
  const int hw = metrics.horizontalAdvance(word);
  const int hh = metrics.height();
  const int headerTop = py - xh;
  write(margin, headerTop, word);

  const int pictureWidth = px * 3 / 4;
  const int pictureHeight = py * 3 / 4;
  const int x1 = margin + xw + hw;
  const QRect pictureBox(x1, py - pictureHeight, pictureWidth, pictureHeight);
  const int x2 = x1 + pictureWidth + xw;
  if (item) {
    item->Draw(&painter, pictureBox);
    write(x2, py - pictureHeight, item->m_firstName);
    write(x2, headerTop, item->m_lastName);
  } else if (recipients.size() == 1) {
    CImage picture;
    LoadKidPicture(recipients.front(), &picture);
    if (picture.IsLoaded()) painter.drawImage(pictureBox, picture.Bitmap());
    write(x2, py - pictureHeight, GetFirstName(recipients.front()));
    write(x2, headerTop, GetLastName(recipients.front()));
  } else {
    // The names may run from the word to the right margin; they are measured with the same font
    // that draws them.
    const int room = pageWidth - margin - x1;
    const QList<HeaderLine> lines = RecipientHeaderLines(
        recipients, kMaxNameLines,
        [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; });
    for (qsizetype i = 0; i < lines.size(); ++i) {
      write(x1, headerTop + int(i) * hh, lines[i].text);
    }
  }

  int drawn = 0;
  const QStringList text = WrappedLines(box);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int y = textTop + int(i) * xh;
    // Only whole rows are drawn: on a page 1100 high with text from 300 and rows of 42, 19 rows
    // fit, the last ending at 1098.
    if (y + xh > pageHeight) break;
    write(margin, y, text[i]);
    ++drawn;
  }
  return drawn;
}

bool PrintMail(QPrinter* printer, const QPlainTextEdit* box, const CMailIconForGrid* item,
               const QStringList& recipients) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  printer->setDocName(QStringLiteral("E-Mail"));
  // Starting the painter starts the document and its first page; ending it ends both.
  QPainter painter;
  const bool started = painter.begin(printer);
  if (started) {
    DrawMailPage(painter, box, item, recipients);
    painter.end();
  }
  // Reached whether or not the job started, because override cursors stack and each one set needs
  // its own restore.
  QGuiApplication::restoreOverrideCursor();
  return started;
}

}  // namespace jv::mail
