// The progress window of a job on the GUI thread: when it shows, its bar and text, and that
// it stays alive during the job while everything else waits for the job's end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <set>
#include <thread>

#include "AnimateControl.h"
#include "CProcessingThread.h"
#include "DdeClient.h"
#include "DdeServer.h"
#include "TestRoot.h"

namespace {

const QString kText = QStringLiteral("Validation de la liste de base de Joyvale - Patientez");

TEST(ProgressWindowTest, ShortJobsMayStayHidden) {
  // What counts is the span, maximum minus minimum. A job that may hide stays hidden up to a span
  // of 25 (10 to 35) and shows from 26 on; without hideWhenShort even an empty range shows.
  const struct {
    int minimum, maximum;
    bool hideWhenShort, shown;
  } cases[] = {
      {0, 25, true, false}, {0, 26, true, true}, {10, 35, true, false},
      {0, 5, false, true},  {7, 7, true, false}, {7, 7, false, true},
  };
  for (const auto& c : cases) {
    CProcessingThread* job =
        StartProcessingThread(c.minimum, c.maximum, kText, false, c.hideWhenShort);
    EXPECT_EQ(job->GetDialog()->isVisible(), c.shown) << c.minimum << "-" << c.maximum;
    EXPECT_FALSE(job->IsCancelled());
    // The job is finished before the next one starts, and neither it nor its dialog is used after
    // that.
    job->Finish();
  }
}

TEST(ProgressWindowTest, BarAndText) {
  CProcessingThread* job = StartProcessingThread(0, 600, kText, true, true);
  CProcessingDlg* dialog = job->GetDialog();
  EXPECT_EQ(dialog->GetMessageField()->text(), kText);
  EXPECT_TRUE(dialog->GetProgressBar()->isVisible());
  EXPECT_TRUE(dialog->GetCancelButton()->isVisible());
  // SetPosition answers the position before the call: 0 the first time, then the 300 just set.
  EXPECT_EQ(dialog->SetPosition(300), 0);
  EXPECT_EQ(dialog->SetPosition(300), 300);
  const QProgressBar* bar = dialog->GetProgressBar();
  // The bar may count in units of its own, so the filled share is compared: 300 of 600 is 0.5.
  EXPECT_DOUBLE_EQ(double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()), 0.5);
  EXPECT_TRUE(dialog->GetAnimation()->IsPlaying());
  EXPECT_EQ(dialog->GetCancelButton()->x() + dialog->GetCancelButton()->width() / 2,
            dialog->width() / 2);
  job->Finish();

  // Without a range: no bar, the text centred in the window, positions answer 0.
  job = StartProcessingThread(3, 3, kText, false, false);
  // The new job has its own dialog, so the pointer has to be fetched again.
  dialog = job->GetDialog();
  EXPECT_FALSE(dialog->GetProgressBar()->isVisible());
  EXPECT_FALSE(dialog->GetCancelButton()->isVisible());
  const QRect text = dialog->GetMessageField()->geometry();
  EXPECT_NEAR(text.center().y(), dialog->height() / 2, 1);
  EXPECT_EQ(dialog->SetPosition(2), 0);
  // If positions were kept without a range, this call would answer the 2 given just before.
  EXPECT_EQ(dialog->SetPosition(3), 0);
  EXPECT_TRUE(dialog->GetAnimation()->IsPlaying());
  job->Finish();
}

// Counts paint events of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets the event go on to the widget, which still paints itself.
    return false;
  }
};

TEST(ProgressWindowTest, ATwoSecondJobKeepsTheWindowAliveAndOthersWaiting) {
  jv::test::TestRoot root;
  // A DDE service of this program, answered on the GUI thread as the desk answers.
  std::atomic<bool> finished{false};
  std::atomic<bool> answeredBeforeFinish{false};
  // The request handler runs inside dispatch, on the GUI thread. An answer given while finished is
  // still false means that the job let a foreign event through.
  jv::DdeServer server({.connect = [](auto&, auto&) { return true; },
                        .request = [&](auto&, auto&, auto&) -> std::optional<std::string> {
                          if (!finished) answeredBeforeFinish = true;
                          return "42";
                        }});
  ASSERT_TRUE(server.registerService("TESTDDE"));
  // The notifier brings requests in through the event loop, so they depend on the same loop that
  // the job holds back.
  QSocketNotifier notifier(server.fd(), QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] { server.dispatch(); });

  // Another object's timer: held back during the job, firing again after it.
  int otherTicks = 0;
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] { ++otherTicks; });
  // At 15 ms this timer would tick about 130 times in two seconds if it were let through, so a
  // count of 0 is no accident.
  other.start(15);

  CProcessingThread* job = StartProcessingThread(0, 100, kText, true, false);
  CProcessingDlg* dialog = job->GetDialog();
  PaintCounter paints;
  dialog->GetAnimation()->installEventFilter(&paints);

  // The client thread writes this plain variable, and it is read only after the join.
  std::optional<std::string> answer;
  std::atomic<bool> clientDone{false};
  std::thread client;
  std::set<int> frames;
  bool clicked = false, cancelSeen = false;
  QElapsedTimer clock;
  clock.start();
  for (int step = 0; clock.elapsed() < 2000; ++step) {
    // The work: busy for 5 ms at a time, never giving the event loop a turn itself.
    QElapsedTimer work;
    work.start();
    while (work.elapsed() < 5) {
    }
    // The loop gives Qt no turn of its own, so the repaints and the click can be handled only
    // inside calls made on the job and its dialog. Dividing by 20 spreads the 2000 ms over the
    // range: 1000 ms gives position 50.
    dialog->SetPosition(int(clock.elapsed() / 20));
    frames.insert(dialog->GetAnimation()->CurrentFrame());
    // The client starts at 300 ms, well inside the job, and only once, because a started thread is
    // joinable. It needs its own thread, as it waits for an answer that the GUI thread gives.
    if (clock.elapsed() > 300 && !client.joinable()) {
      client = std::thread([&] {
        if (auto dde = jv::DdeClient::connect("TESTDDE", "System")) answer = dde->request("TIMER");
        clientDone = true;
      });
    }
    if (clock.elapsed() > 600 && !clicked) {
      clicked = true;
      QPushButton* cancel = dialog->GetCancelButton();
      const QPointF centre = QRectF(cancel->rect()).center();
      // The click is posted, not sent, so it waits in the queue like real input until the job
      // handles it. Qt owns and deletes posted events.
      QCoreApplication::postEvent(
          cancel, new QMouseEvent(QEvent::MouseButtonPress, centre, cancel->mapToGlobal(centre),
                                  Qt::LeftButton, Qt::LeftButton, {}));
      QCoreApplication::postEvent(
          cancel, new QMouseEvent(QEvent::MouseButtonRelease, centre, cancel->mapToGlobal(centre),
                                  Qt::LeftButton, Qt::NoButton, {}));
    }
    if (job->IsCancelled()) cancelSeen = true;
  }
  EXPECT_TRUE(cancelSeen);
  EXPECT_TRUE(dialog->isVisible()) << "Cancel does not close the window";
  EXPECT_GT(paints.paints, 5);
  EXPECT_GT(frames.size(), 5u) << "the animation advances";
  EXPECT_EQ(otherTicks, 0);
  EXPECT_FALSE(answeredBeforeFinish);

  // The flag has to be set before Finish, so that a request let through from then on counts as
  // answered in time.
  finished = true;
  job->Finish();
  QElapsedTimer wait;
  wait.start();
  // The GUI thread must run its event loop here to answer the client. Joining first would block
  // the very thread the client waits for.
  while ((!clientDone || otherTicks == 0) && wait.elapsed() < 8000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  client.join();
  EXPECT_EQ(answer, std::optional<std::string>("42"));
  EXPECT_FALSE(answeredBeforeFinish);
  EXPECT_GT(otherTicks, 0);
}

}  // namespace
