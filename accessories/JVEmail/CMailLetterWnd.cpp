/*
 * Builds the frame that a derived letter window fills in. The constructor loads the background;
 * Build then sizes the window from it and adds the text box and buttons, and DrawHeader paints
 * into it. The background stays at scale 1 and is stretched only in paintEvent, whereas the child
 * widgets get scaled geometry. Button clicks reach the derived class through OnCommand, and
 * GiveBackOwner has to run on closing or a disabled owner stays disabled.
 */
#include "CMailLetterWnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ArtButtonSpec.h"
#include "CConfirmationDlg.h"
#include "CFieldEdit.h"
#include "CImage.h"
#include "CImageButton.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MailButton.h"

namespace {

constexpr unsigned kBackgroundPicture = 2501;
// Both corners count, so the box is 255 - 38 + 1 = 218 wide and 350 - 133 + 1 = 218 high.
constexpr QRect kTextBoxRect(QPoint(38, 133), QPoint(255, 350));
constexpr ArtButtonSpec kYes = {1088, 1089, 0, 0, 120, 91};
constexpr ArtButtonSpec kNo = {1098, 1099, 0, 0, 186, 91};
constexpr int kHeaderPixels = 18;

// Below zero, Ask shows its dialog; 1 answers Yes and other values from zero up answer No without
// it.
int& TestAnswer() {
  static int answer = -1;
  return answer;
}

}  // namespace

CMailLetterWnd::CMailLetterWnd(QString child, int scale, const LOGFONTA* font,
                               jv::ResourceModule library, QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_child(std::move(child)),
      m_scale(std::max(1, scale)),
      m_font(font),
      m_library(std::move(library)),
      m_owner(owner) {
  // Closing deletes the window, so it must be created with new. The owner is not its Qt parent,
  // and the font is kept as a bare pointer that must stay valid as long as the window uses it.
  setAttribute(Qt::WA_DeleteOnClose);
  CImage picture(kBackgroundPicture, m_library);
  if (picture.IsLoaded()) {
    m_background = picture.Bitmap().convertToFormat(QImage::Format_RGB32);
  } else {
    m_background = QImage(294, 410, QImage::Format_RGB32);
    m_background.fill(QColor(192, 192, 192));
  }
}

// Null also when printing is not allowed, as Build then leaves the printer's button out.
CImageButton* CMailLetterWnd::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CMailLetterWnd::SetAnswerForTests(int answer) {
  TestAnswer() = answer;
}

bool CMailLetterWnd::Ask(unsigned picture) {
  if (TestAnswer() >= 0) return TestAnswer() == 1;
  CConfirmationDlg question(this, m_scale, picture, &kYes, &kNo, m_library);
  return question.DoModal() == 1;
}

void CMailLetterWnd::Build(const QList<MailButtonSpec>& buttons, bool readOnly,
                           const QString& text) {
  const QSize size = m_background.size() * m_scale;
  setFixedSize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }
  m_textBox = new CFieldEdit(true, this);
  m_textBox->setObjectName(QStringLiteral("text"));
  m_textBox->SetTakesTabs(!readOnly);
  m_textBox->setReadOnly(readOnly);
  m_textBox->setFrameShape(QFrame::NoFrame);
  m_textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_textBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kHeaderPixels * m_scale);
  m_textBox->setFont(font);
  m_textBox->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 8);
  QPalette palette = m_textBox->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  m_textBox->setPalette(palette);
  // Position and size are scaled apart, since scaling the inclusive corners would lose pixels: at
  // scale 2 the width is 436, not 510 - 76 + 1 = 435.
  m_textBox->setGeometry(QRect(kTextBoxRect.topLeft() * m_scale, kTextBoxRect.size() * m_scale));
  m_textBox->setPlainText(text);

  int printing = 0;
  jv::ReadKidIniInt(m_child.toStdString(), jv::IDS_IS_PRINTING_ALLOWED, &printing, 0);
  for (const MailButtonSpec& spec : buttons) {
    if (spec.id == kPrinterId && printing == 0) continue;
    CImageButton* button = MakeMailButton(this, spec, m_library, m_scale);
    PlaceMailButton(button, spec, m_scale);
    // The id is copied because spec refers into a list that may be gone by the time of the click.
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
  }
  m_textBox->setFocus();
}

void CMailLetterWnd::DrawHeader(const std::function<void(QPainter&, int)>& draw) {
  QPainter painter(&m_background);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kHeaderPixels);
  painter.setFont(font);
  painter.setPen(Qt::black);
  draw(painter, QFontMetrics(font).height());
}

void CMailLetterWnd::WriteNames(QPainter& painter, const QString& first, const QString& last, int x,
                                int top, int room) {
  painter.save();
  QFontMetrics metrics(painter.font());
  if (metrics.horizontalAdvance(first) > room || metrics.horizontalAdvance(last) > room) {
    QFont small = painter.font();
    // Integer division makes this 960 / 72 = 13 pixels instead of the header's 18. The metrics are
    // replaced as well, so that the last name moves up to fit the smaller line height.
    small.setPixelSize(10 * 96 / 72);
    painter.setFont(small);
    metrics = QFontMetrics(small);
  }
  const int h1 = metrics.height();
  painter.drawText(QRect(x, top, 256 - x + 40, h1), Qt::AlignLeft | Qt::AlignTop, first);
  painter.drawText(QRect(x, top + h1, 256 - x + 40, h1), Qt::AlignLeft | Qt::AlignTop, last);
  painter.restore();
}

void CMailLetterWnd::GiveBackOwner() {
  if (m_closed) return;
  m_closed = true;
  if (m_owner) {
    m_owner->setEnabled(true);
    m_owner->activateWindow();
  }
}

void CMailLetterWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), m_background);
}
