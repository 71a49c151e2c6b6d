/*
 * Checks each change after the box has made it: a text that fits becomes the new snapshot, and one
 * that does not is replaced by the last snapshot. The object is a child of the box and is
 * destroyed with it.
 */
#include "LineLimiter.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

LineLimiter::LineLimiter(QPlainTextEdit* box)
    : QObject(box), m_box(box), m_accepted(box->toPlainText()) {
  connect(box, &QPlainTextEdit::textChanged, this, &LineLimiter::OnChanged);
}

int LineLimiter::VisibleLines() const {
  const int lineHeight = m_box->fontMetrics().lineSpacing();
  // The margin counts at top and bottom: a viewport 100 high with margin 4 and lines of 15 leaves
  // 92, so 6 whole lines.
  const int height = m_box->viewport()->height() - 2 * int(m_box->document()->documentMargin());
  return std::max(1, height / std::max(1, lineHeight));
}

int LineLimiter::LaidOutLines() const {
  QTextDocument* document = m_box->document();
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    layout->blockBoundingRect(block);  // lays the block out when it is not yet
    const QTextLayout* text = block.layout();
    lines += text && text->lineCount() > 0 ? text->lineCount() : 1;
  }
  return lines;
}

void LineLimiter::OnChanged() {
  if (m_restoring) return;
  if (LaidOutLines() <= VisibleLines()) {
    m_accepted = m_box->toPlainText();
    m_acceptedCursor = m_box->textCursor().position();
    return;
  }
  // setPlainText emits textChanged before it returns. Without this flag, a starting text that was
  // already too long would be restored over and over.
  m_restoring = true;
  m_box->setPlainText(m_accepted);
  QTextCursor cursor = m_box->textCursor();
  // setPlainText moves the cursor to the start, so it is put back where the last accepted edit
  // left it.
  cursor.setPosition(std::min<int>(m_acceptedCursor, m_accepted.size()));
  m_box->setTextCursor(cursor);
  m_restoring = false;
}
