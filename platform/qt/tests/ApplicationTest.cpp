// The application object: an exception that reaches the event loop is logged and reported with
// the system's text for its kind, on the GUI thread, and the program goes on.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "ClassLibraryError.h"

namespace jv {
namespace {

const auto kRaise = static_cast<QEvent::Type>(QEvent::registerEventType());

// An object whose handler throws, as a window procedure can.
class Thrower : public QObject {
 public:
  explicit Thrower(std::function<void()> raise) : raise_(std::move(raise)) {}
  bool event(QEvent* event) override {
    if (event->type() == kRaise) raise_();
    return QObject::event(event);
  }

 private:
  std::function<void()> raise_;
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = Application::setExceptionReporter([this](const QString& text) {
      QMutexLocker hold(&mutex_);
      reports_.push_back(text);
      reportThreads_.push_back(QThread::currentThread());
    });
  }
  void TearDown() override { Application::setExceptionReporter(previous_); }

  // Runs the event loop until something ends it; a guard ends it after a while.
  static int runEventLoop() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(10000);
    return QCoreApplication::exec();
  }

  std::vector<QString> reports() {
    QMutexLocker hold(&mutex_);
    return reports_;
  }

  QMutex mutex_;
  std::vector<QString> reports_;
  std::vector<QThread*> reportThreads_;
  Application::ExceptionReporter previous_;
};

TEST(GuiTestMainTest, GuiTestsRunOffscreenUnderTheApplicationObject) {
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
}

// Ending the program would end the desk's secure mode with it: the child would get the
// family's desktop back.
TEST_F(ApplicationTest, EachKindOfExceptionIsReportedWithTheSystemsTextAndTheLoopGoesOn) {
  using Kind = ClassLibraryError::Kind;
  const QString file = "Unable to complete the operation due to a File I/O error.";
  const QString unknown = "The operation was not completed due to an unknown error.";
  struct Case {
    const char* name;
    std::function<void()> raise;
    QString text;
  };
  const Case cases[] = {
      {"memory", [] { throw std::bad_alloc(); }, "Not enough memory to complete the operation."},
      {"resource", [] { throw ClassLibraryError(Kind::Resource, "icon 130"); },
       "Unable to create a resource in order to complete the operation."},
      {"file", [] { throw ClassLibraryError(Kind::File, "kid.ini"); }, file},
      {"not supported", [] { throw ClassLibraryError(Kind::NotSupported, "Seek"); },
       "Illegal operation."},
      {"stream", [] { throw std::ios_base::failure("read"); }, file},
      {"filesystem",
       [] {
         throw std::filesystem::filesystem_error("copy", std::make_error_code(std::errc::io_error));
       },
       file},
      {"other", [] { throw std::logic_error("anything"); }, unknown},
      {"not an exception class", [] { throw 7; }, unknown},
  };
  size_t reported = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Thrower window(c.raise);
    QEvent event(kRaise);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QCoreApplication::sendEvent(&window, &event));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reports().size(), ++reported);
    EXPECT_EQ(reports().back(), c.text);
    EXPECT_NE(log.find(c.text.toStdString()), std::string::npos) << log;
  }
  // Nothing asked the loop to end: it runs until the program itself ends it.
  QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
  EXPECT_EQ(runEventLoop(), 5);
}

TEST_F(ApplicationTest, AnExceptionOnAnotherThreadIsReportedOnTheGuiThread) {
  QThread worker;
  worker.start();
  Thrower* object = new Thrower([] { throw std::runtime_error("worker"); });
  object->moveToThread(&worker);
  QCoreApplication::postEvent(object, new QEvent(kRaise));

  QTimer reported;
  QObject::connect(&reported, &QTimer::timeout, [this] {
    if (!reports().empty()) QCoreApplication::exit(5);
  });
  reported.start(10);
  EXPECT_EQ(runEventLoop(), 5);
  worker.quit();
  worker.wait();
  delete object;
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0], "The operation was not completed due to an unknown error.");
  EXPECT_EQ(reportThreads_[0], QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace jv
