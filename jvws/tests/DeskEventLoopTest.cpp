// An exception that reaches the desk's event loop is reported with the text of its kind and
// ends the desk through its shutdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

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

TEST_F(DeskEventLoopTest, ExceptionInAnEventHandlerEndsTheDeskInOrder) {
  const WindowId editor = platform_.windows.Open("Éditeur");
  CJoyvaleApp desk(platform_);
  Thrower thrower;
  const int exitCode = desk.Run([&] {
    EXPECT_FALSE(platform_.windows.IsVisible(editor));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    return QCoreApplication::exec();
  });
  EXPECT_EQ(exitCode, Application::kExitAfterException);
  EXPECT_THAT(reports_,
              ElementsAre("Unable to create a resource in order to complete the operation."));
  EXPECT_THAT(platform_.log, Contains(test::FakeDeskPlatform::kRegistryFixerOff));
  EXPECT_TRUE(platform_.windows.IsVisible(editor));
  EXPECT_EQ(desk.GetSecureModeCount(), 0);
}

}  // namespace
}  // namespace jv
