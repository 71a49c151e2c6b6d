#include "Application.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <ios>
#include <new>
#include <utility>

#include "ClassLibraryError.h"

namespace jv {
namespace {

// The system's fixed texts, by the kind of exception.
const char* const kMemoryText = "Not enough memory to complete the operation.";
const char* const kResourceText = "Unable to create a resource in order to complete the operation.";
const char* const kFileText = "Unable to complete the operation due to a File I/O error.";
const char* const kNotSupportedText = "Illegal operation.";
const char* const kUnknownText = "The operation was not completed due to an unknown error.";

const char* textOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return kMemoryText;
  } catch (const ClassLibraryError& classLibrary) {
    switch (classLibrary.kind()) {
      case ClassLibraryError::Kind::Resource:
        return kResourceText;
      case ClassLibraryError::Kind::File:
        return kFileText;
      case ClassLibraryError::Kind::NotSupported:
        return kNotSupportedText;
    }
  } catch (const std::ios_base::failure&) {
    return kFileText;
  } catch (const std::filesystem::filesystem_error&) {
    return kFileText;
  } catch (...) {
  }
  return kUnknownText;
}

void showInMessageBox(const QString& text) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
}

struct ReporterSlot {
  QMutex mutex;
  Application::ExceptionReporter reporter = showInMessageBox;
};

ReporterSlot& reporterSlot() {
  static ReporterSlot slot;
  return slot;
}

void report(const QString& text) {
  Application::ExceptionReporter reporter;
  {
    QMutexLocker hold(&reporterSlot().mutex);
    reporter = reporterSlot().reporter;
  }
  // The box runs the event loop: a handler that throws again (a paint) is only logged.
  static bool showing = false;
  if (!reporter || showing) return;
  showing = true;
  reporter(text);
  showing = false;
}

// Qt Multimedia's GStreamer back end draws the system's 8-bit AVI clips and reports their
// end; the FFmpeg one does not. The back end is chosen when multimedia is first used, from
// the environment, so it is set before the application object exists.
int& PickMediaBackend(int& argc) {
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
  return argc;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(PickMediaBackend(argc), argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportException(std::current_exception());
    return false;
  }
}

QString Application::exceptionText(std::exception_ptr error) {
  return QString::fromLatin1(textOf(error));
}

void Application::reportException(std::exception_ptr error) {
  QString text = exceptionText(error);
  std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
               qPrintable(text));
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    report(text);
  } else {
    QMetaObject::invokeMethod(
        app, [text] { report(text); }, Qt::QueuedConnection);
  }
}

Application::ExceptionReporter Application::setExceptionReporter(ExceptionReporter reporter) {
  QMutexLocker hold(&reporterSlot().mutex);
  return std::exchange(reporterSlot().reporter, std::move(reporter));
}

}  // namespace jv
