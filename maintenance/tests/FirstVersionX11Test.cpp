// The first-version converter on the test X server, answered as a parent would: the start-up
// options (Dutch), the found copy and the overwrite question, then the conversion dialog with
// its status lines. Screenshot build/screenshots/jvconvert.png of the start-up options.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "ConversionDialog.h"
#include "FirstVersionFixture.h"
#include "FirstVersionFlow.h"
#include "FoundCopyDialog.h"
#include "LegacyIni.h"
#include "MailStore.h"
#include "QtConverterDialogs.h"
#include "StartupOptionsDialog.h"
#include "X11Input.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Records each text the conversion dialog's two lines paint.
class LinesSeen : public QObject {
 public:
  // Installed on the whole application, so it sees the events of every object; returning false
  // lets each one go on to its receiver. A text is taken when it is painted and only if it differs
  // from the last one taken, so a mere repaint adds nothing. Two labels painting in turn can still
  // enter the same text again, which is why the test asks only whether a text is contained.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* label = qobject_cast<QLabel*>(object);
    if (event->type() == QEvent::Paint && label &&
        qobject_cast<ConversionDialog*>(label->window()) && !label->text().isEmpty() &&
        (lines.isEmpty() || lines.back() != label->text())) {
      lines.append(label->text());
    }
    return false;
  }
  QStringList lines;
};

// RunFirstVersionConverter returns only when the whole run is over, so nothing after that call can
// answer its dialogs. The timer does it from inside the dialogs' own event loops and notes each
// title or text in `seen`, whose order is checked at the end.
TEST(FirstVersionX11Test, AWholeRunThroughTheThreeDialogs) {
  TestRoot root;
  const fs::path target = root.root() / "JVC";
  const fs::path old = root.base() / "Old";
  FirstVersionInstall install(old, root.base() / "Programs");
  install.WriteStandard();
  WriteFile(old / "joyvale.exe", "MZ");
  WriteFile(root.root() / "Windows" / "system.ini",
            "[boot]\r\nshell=" + (old / "joyvale.exe").string() + "\r\n");
  WriteFile(root.root() / "Windows" / "win.ini", "[windows]\r\nrun=a.exe\r\n");
  WriteFile(target / "Ad1" / "Program.inf", "the new installation's own");

  QStringList seen;
  bool shot = false;
  QTimer answerer;
  answerer.setInterval(100);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window can be active before the X server has shown it. Such a tick does nothing and
    // the next one, 100 ms later, looks again.
    if (modal == nullptr || !modal->isVisible() || !modal->windowHandle() ||
        !modal->windowHandle()->isExposed()) {
      return;
    }
    // Waiting inside would let the timer answer again underneath.
    answerer.stop();
    if (auto* options = qobject_cast<StartupOptionsDialog*>(modal)) {
      seen.append(options->windowTitle());
      EXPECT_TRUE(options->OptionButton(0)->isChecked());
      EXPECT_EQ(options->OptionButton(0)->objectName(), "1128");
      // The picture is taken once, after 300 ms of event handling in which the dialog can finish
      // painting.
      if (!shot) {
        shot = true;
        QTest::qWait(300);
        options->grab().save(jv::test::screenshotPath("jvconvert.png"));
      }
      QTest::mouseClick(options->OptionButton(StartupOptions::kWithWindows), Qt::LeftButton);
      QTest::mouseClick(options->OkButton(), Qt::LeftButton);
    } else if (auto* found = qobject_cast<FoundCopyDialog*>(modal)) {
      seen.append(found->windowTitle());
      // The preselected choice is accepted as it stands; only OK is clicked.
      EXPECT_EQ(found->Choice(), 0);
      QTest::mouseClick(found->OkButton(), Qt::LeftButton);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.append(box->text());
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    }
    // Reached also for a modal window of none of the three kinds, which is left alone until a
    // later tick finds one to answer.
    answerer.start();
  });
  answerer.start();
  LinesSeen lines;
  // The filter stays in place only for the run, and `lines` outlives it.
  qApp->installEventFilter(&lines);
  QtConverterDialogs dialogs;
  RunFirstVersionConverter(target.string(), dialogs);
  qApp->removeEventFilter(&lines);
  answerer.stop();

  EXPECT_TRUE(shot);
  // An assertion that ends the test, as the indexes below need three entries.
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], "Opstartopties");
  EXPECT_EQ(seen[1], "Joyvale Install");
  EXPECT_TRUE(seen[2].startsWith("Adding existing Kids and Applications will destroy"));
  EXPECT_TRUE(lines.lines.contains("Loading Kid Information..."))
      << lines.lines.join("|").toStdString();
  EXPECT_TRUE(lines.lines.contains("Transferring Kid Information..."));
  EXPECT_TRUE(lines.lines.contains(QString::fromUtf8("Ana Lefèvre")));

  const auto settings = LegacyIni::Load((target / "joyvale.ini").string());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Get("Joyvale", "StartupOptions"), "0");
  EXPECT_EQ(settings->Get("Kids", "TotalKids"), "3");
  EXPECT_EQ(settings->Get("App1", "Title"), "Paint");
  const auto win = LegacyIni::Load((root.root() / "Windows" / "win.ini").string());
  // The entry already on the run line stays first and the new program's path follows it after one
  // blank.
  EXPECT_EQ(win->Get("windows", "run"), "a.exe " + target.string() + "/Joyvale");
  EXPECT_TRUE(mail::DecodeMailStore(ReadFile(target / "Ad1" / "Jv1" / "email.inf")));
}

}  // namespace
}  // namespace jv::maint
