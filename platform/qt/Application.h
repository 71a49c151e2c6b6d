// The application object of every GUI program. An exception that reaches the event loop is
// reported as the system reports a class-library exception (a message box with one fixed text
// chosen by its kind) and ends the program through its normal exit: exec() returns
// kExitAfterException and the program's own shutdown runs. Sound and video play through Qt
// Multimedia's GStreamer back end unless QT_MEDIA_BACKEND names another.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace jv {

class Application : public QApplication {
 public:
  static constexpr int kExitAfterException = 1;
  using ExceptionReporter = std::function<void(const QString& text)>;

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The fixed text that reports `error`.
  static QString exceptionText(std::exception_ptr error);
  // Shows `error` through the reporter, on the GUI thread.
  static void reportException(std::exception_ptr error);
  // Replaces how the text is shown (by default a message box with the error icon); returns the
  // reporter it replaces. Tests put their own to run headless.
  static ExceptionReporter setExceptionReporter(ExceptionReporter reporter);
};

}  // namespace jv
