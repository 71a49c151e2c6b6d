// The printed page of a message: a header like the window's ("de : " with the sender's
// picture and names, or "à :" with the recipients), then the text line by line as the text box
// wraps it, on one page; lines below the page are not printed.
#pragma once

#include <QStringList>

class CMailIconForGrid;
class QPainter;
class QPlainTextEdit;
class QPrinter;

namespace jv::mail {

// The text box's lines as it lays them out, a tab that ends a line left out.
QStringList WrappedLines(const QPlainTextEdit* box);

// Draws the page through an active painter (on a printer, or a picture for tests): `item` for
// a message being read, else `recipients` for one being written. Returns the number of text
// lines drawn.
int DrawMailPage(QPainter& painter, const QPlainTextEdit* box, const CMailIconForGrid* item,
                 const QStringList& recipients);

// Prints the page as document "E-Mail"; false, with nothing drawn, when the document or its
// page cannot start.
bool PrintMail(QPrinter* printer, const QPlainTextEdit* box, const CMailIconForGrid* item,
               const QStringList& recipients);

}  // namespace jv::mail
