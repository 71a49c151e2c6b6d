// Printing from an accessory window without a print dialog: the printer the adults chose
// (Printer.inf), else the system's default printer, else none; a small picture box asks the
// child to wait while the page is made.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class CImage;
class QPrinter;
class QPlainTextEdit;

// The please-wait box: picture 1055 with "Patiente..." / "s'il te plaît" written over it,
// centred on the screen, shown at once and painted before the page is made.
class CPleaseWaitDlg : public QWidget {
 public:
  explicit CPleaseWaitDlg(QWidget* parent = nullptr);
  ~CPleaseWaitDlg() override;

  static QString WaitText();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<CImage> m_picture;
};

namespace jv::mail {

// The printer for a print job named `title`: the stored choice when Printer.inf reads (its
// printer, or the default one when that printer is gone), else the default printer; null when
// there is neither.
std::unique_ptr<QPrinter> CreatePrinter(const QString& title);

// One print run for `window`: the printer, the please-wait box, `print` on the printer when
// there is one (nothing when there is none, without a message), then the window enabled again
// and the focus back in its text box.
void RunPrint(QWidget* window, QPlainTextEdit* textBox, const QString& title,
              const std::function<void(QPrinter*)>& print);

}  // namespace jv::mail
