/*
 * Runs a print job without a dialog, behind a small wait box. RunPrint gets a printer first, keeps
 * the box on screen while the caller's function prints, and then hands the window back. The box
 * draws its text over a picture, or over plain grey when the picture is not loaded.
 */
#include "PrintRun.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "CImage.h"
#include "CPrintSettings.h"
#include "PrinterFile.h"

namespace {

constexpr unsigned kWaitPicture = 1055;
constexpr QSize kWaitBoxSize(176, 80);  // 117 × 49 dialog units of its 20-point font
constexpr QRect kTextRect(20, 8, 141, 37);

}  // namespace

CPleaseWaitDlg::CPleaseWaitDlg(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_picture(std::make_unique<CImage>(kWaitPicture, jv::ResourceModule())) {
  setWindowTitle(WaitText());
  setFixedSize(kWaitBoxSize);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
  show();
  // Paints at once instead of waiting for the event loop, since RunPrint goes straight on to
  // printing.
  repaint();
}

CPleaseWaitDlg::~CPleaseWaitDlg() {
  if (QWidget* active = QApplication::activeWindow(); active && active != this) active->setFocus();
}

QString CPleaseWaitDlg::WaitText() {
  return QString::fromUtf8("Patiente...\ns'il te plaît");
}

void CPleaseWaitDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_picture && m_picture->IsLoaded()) {
    painter.drawImage(rect(), m_picture->Bitmap());
  } else {
    painter.fillRect(rect(), QColor(192, 192, 192));
  }
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  // At 96 dots per inch, 2 * 12 * 96 / 72 gives 32 pixels.
  font.setPixelSize(2 * 12 * logicalDpiY() / 72);
  painter.setFont(font);
  painter.drawText(kTextRect, Qt::AlignHCenter | Qt::AlignTop, WaitText());
}

namespace jv::mail {

std::unique_ptr<QPrinter> CreatePrinter(const QString& title) {
  CPrintSettings settings;
  const bool stored = ReadPrinterFileRecord(settings.GetPath()).has_value();
  if (!stored && QPrinterInfo::defaultPrinter().isNull()) return nullptr;
  return settings.MakePrinter(title);
}

void RunPrint(QWidget* window, QPlainTextEdit* textBox, const QString& title,
              const std::function<void(QPrinter*)>& print) {
  std::unique_ptr<QPrinter> printer = CreatePrinter(title);
  {
    // The inner block ends the box's life before the calls below, so the focus its destructor
    // gives is followed by the text box's.
    CPleaseWaitDlg wait;
    if (printer) print(printer.get());
  }
  if (window) window->setEnabled(true);
  if (textBox) textBox->setFocus();
}

}  // namespace jv::mail
