// The machine check of the browser's bars that carry text, offscreen: the adults' address bar
// with its history and the status bar below a page, with the program's pictures. (The frame
// with its page view and menus needs the web engine; the browser's x11 tests show it.)
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVBoxLayout>

#include "AddressBar.h"
#include "PictureStatusBar.h"
#include "QtTranslations.h"
#include "Resources.h"
#include "ScreenTour.h"

namespace jv {
namespace {

TEST(BrowserScreensCheck, TheAddressAndStatusBars) {
  ASSERT_TRUE(LoadQtTranslations());
  Resources::setChain({QStringLiteral("jbrowser")});
  QTemporaryDir folder;
  test::ScreenTour tour(QStringLiteral("navigateur"));
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* address =
      new AddressBar(folder.filePath(QStringLiteral("history.dat")).toStdString(), &frame);
  layout->addWidget(address);
  layout->addStretch(1);
  auto* status = new PictureStatusBar(&frame);
  status->SetProgress(3, 10);
  layout->addWidget(status);
  frame.resize(800, 300);
  tour.Visit(QStringLiteral("barres"), frame);
  Resources::setChain({});
}

}  // namespace
}  // namespace jv
