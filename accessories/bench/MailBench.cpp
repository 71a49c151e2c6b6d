// The e-mail accessory's costs, offscreen, in a family of twelve children, each with a picture
// of his or her own: a click on the mailbox to its painted window when the child has nineteen
// messages, and one letter delivered to the eleven others.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "AccessoryEntryPoints.h"
#include "CEMail.h"
#include "CImage.h"
#include "CMailboxWnd.h"
#include "KidPicture.h"
#include "MailRecipients.h"
#include "MailStore.h"
#include "TestRoot.h"

// C linkage carries no parameter types, so the linker cannot notice a mismatch: these declarations
// must be kept in step with the accessory's definitions by hand.
extern "C" bool LoadDA(QWidget*, DA_DESKINFO*, QString, int, int, QPoint, int, QString,
                       jv::ResourceModule, jv::ResourceModule);
extern "C" CAccessory* CreatedDA();

namespace {

// The source text is UTF-8, hence fromUtf8 wherever a name becomes a QString. The sender, Bruno,
// has to be in the list for eleven receivers to remain.
const char* const kChildren[] = {"Anna_Martin", "Bruno", "Chloé_Dupont", "David",
                                 "Emma_Roy",    "Félix", "Gabin",        "Hugo_Blanc",
                                 "Inès",        "Jules", "Léa_Morel",    "Zoé"};

jv::mail::MailRecord Letter(int i) {
  jv::mail::MailRecord letter;
  letter.sender = "Bruno";
  letter.firstName = "Bruno";
  // This is the path at which Family saves Bruno's picture. Only the text changes with i.
  letter.picture = jv::mail::KidPicturePath(QStringLiteral("Bruno"));
  letter.text = QStringLiteral("Bonjour, voici la lettre %1.\r\nÀ bientôt !").arg(i);
  letter.weekday = "Monday";
  letter.time = "9:05 a.m.";
  return letter;
}

struct Family {
  jv::test::TestRoot root;
  Family() {
    int hue = 0;
    for (const char* child : kChildren) {
      std::filesystem::create_directories(root.root() / "Enfants" / child);
      QImage picture(48, 48, QImage::Format_RGB32);
      picture.fill(QColor::fromHsv(hue, 160, 220));
      // Twelve steps of 30 run from 0 to 330. A thirteenth child would get 360, outside the 0 to
      // 359 that fromHsv accepts.
      hue += 30;
      QPainter painter(&picture);
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(10, 8, 28, 28));
      // Painting must be finished before the picture is converted and saved.
      painter.end();
      CImage(picture.convertToFormat(QImage::Format_Indexed8))
          .SaveFile(jv::mail::KidPicturePath(QString::fromUtf8(child)));
    }
  }
  void fill(const QString& child, int count) {
    QList<jv::mail::MailRecord> letters;
    for (int i = 0; i < count; ++i) letters.append(Letter(i));
    jv::mail::WriteMailStore(child, letters);
    // The count is stored apart from the letters, so both are written together to agree.
    jv::mail::SetMessageCount(child, count);
  }
};

void BM_MailboxClickToPaintedWindow(benchmark::State& state) {
  // The family's files and Anna's letters are in place before the accessory is loaded.
  Family family;
  family.fill("Anna_Martin", 19);
  QWidget desk;
  DA_DESKINFO info;
  info.deskNumber = 11;
  info.scale = 1;
  LoadDA(&desk, &info, "Anna_Martin", CEMail::kEmptyOffset, 0, QPoint(10, 10), 0, QString(),
         QString(), QStringLiteral("JVEmail"));
  // CreatedDA is called after LoadDA and returns the base type; the cast is unchecked.
  auto* email = static_cast<CEMail*>(CreatedDA());
  for (auto _ : state) {
    email->DoAction();
    CMailboxWnd* mailbox = email->MailboxWindow();
    QImage painted(mailbox->size(), QImage::Format_RGB32);
    QPainter painter(&painted);
    mailbox->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(painted.bits());
    delete mailbox;
  }
  // Deleted while desk, the widget given to LoadDA, still exists.
  delete email;
}
BENCHMARK(BM_MailboxClickToPaintedWindow)->Unit(benchmark::kMillisecond);

void BM_OneLetterToElevenChildren(benchmark::State& state) {
  Family family;
  for (auto _ : state) {
    state.PauseTiming();
    // Every store is set back to 18 letters with the clock stopped, so deliveries do not pile up
    // from pass to pass.
    for (const char* child : kChildren) family.fill(QString::fromUtf8(child), 18);
    state.ResumeTiming();
    for (const char* child : kChildren) {
      if (QString::fromUtf8(child) != "Bruno") {
        // One pass covers all eleven deliveries, so the time reported is for the eleven together,
        // including building each letter.
        jv::mail::DeliverMail(QString::fromUtf8(child), Letter(99));
      }
    }
  }
}
BENCHMARK(BM_OneLetterToElevenChildren)->Unit(benchmark::kMillisecond);

}  // namespace
