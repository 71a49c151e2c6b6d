// The application object of every GUI program. An exception that leaves an event handler is
// logged and reported as the system reports a class-library exception (a message box with one
// fixed text chosen by its kind), and the program goes on: ending it would end the desk's
// secure mode with it. Sound and video play through Qt Multimedia's GStreamer back end unless
// QT_MEDIA_BACKEND names another.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace jv {

class Application : public QApplication {
 public:
  // The exit code of a program whose start-up or loop an exception ended.
  static constexpr int kExitAfterException = 1;
  using ExceptionReporter = std::function<void(const QString& text)>;

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The fixed text that reports `error`.
  static QString exceptionText(std::exception_ptr error);
  // Logs `error` and shows it through the reporter, on the GUI thread; one that comes while
  // another is being shown is only logged.
  static void reportException(std::exception_ptr error);
  // Replaces how the text is shown (by default a message box with the error icon); returns the
  // reporter it replaces. Tests put their own to run headless.
  static ExceptionReporter setExceptionReporter(ExceptionReporter reporter);
};

}  // namespace jv
