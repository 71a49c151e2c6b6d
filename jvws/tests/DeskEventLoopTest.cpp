// An exception that reaches the desk's event loop is reported with the text of its kind and
// the desk goes on, still in secure mode, until it is ended as usual.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "CJoyvaleApp.h"
#include "ClassLibraryError.h"
#include "DeskFixture.h"

namespace jv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class Thrower : public QObject {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      throw ClassLibraryError(ClassLibraryError::Kind::Resource, "icon 130");
    }
    return QObject::event(event);
  }
};

using DeskEventLoopTest = test::DeskFixture;

TEST_F(DeskEventLoopTest, AnExceptionInAnEventHandlerIsReportedAndTheDeskGoesOn) {
  const WindowId editor = platform_.windows.Open("Éditeur");
  CJoyvaleApp desk(platform_);
  Thrower thrower;
  bool hiddenAfterTheException = false;
  const int exitCode = desk.Run([&] {
    EXPECT_FALSE(platform_.windows.IsVisible(editor));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(50, [&] {
      hiddenAfterTheException = !platform_.windows.IsVisible(editor);
      QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(hiddenAfterTheException);
  EXPECT_THAT(reports_,
              ElementsAre("Unable to create a resource in order to complete the operation."));
  // The shutdown still runs in order when the desk ends.
  EXPECT_THAT(platform_.log, Contains(test::FakeDeskPlatform::kRegistryFixerOff));
  EXPECT_TRUE(platform_.windows.IsVisible(editor));
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
}

}  // namespace
}  // namespace jv
