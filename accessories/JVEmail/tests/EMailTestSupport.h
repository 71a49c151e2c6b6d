// What the e-mail accessory's tests share: a family in a temporary data root (folders, counts,
// pictures, stored letters), a plain window standing for the desk that records the desk
// messages it gets, and the accessory loaded through the library's entry points.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "AccessoryEntryPoints.h"
#include "AccessoryMessages.h"
#include "CEMail.h"
#include "CImage.h"
#include "CMailLetterWnd.h"
#include "IniSettings.h"
#include "MailNames.h"
#include "MailRecipients.h"
#include "MailStore.h"
#include "MessageEvent.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

// The library's entry points, linked in.
extern "C" bool LoadDA(QWidget*, DA_DESKINFO*, QString, int, int, QPoint, int, QString,
                       jv::ResourceModule, jv::ResourceModule);
// LoadDA itself reports only success or failure, so load() fetches the accessory through this
// second call.
extern "C" CAccessory* CreatedDA();

namespace jv::test {

// The desk: counts the accessory-closed messages.
class TestDesk : public QWidget {
 public:
  TestDesk() { resize(640, 480); }
  int closedMessages = 0;

 protected:
  // The closed message is a private event type without a QWidget handler of its own, so it is
  // caught here; returning true marks it as handled, and other events keep their usual course.
  bool event(QEvent* event) override {
    if (event->type() == MessageEvent::privateType(WM_ACCESSORYCLOSED)) {
      ++closedMessages;
      return true;
    }
    return QWidget::event(event);
  }
};

class EMailFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answer is static and outlives a test, so it goes back to -1 here and again in TearDown.
    CMailLetterWnd::SetAnswerForTests(-1);
    info_.deskNumber = 11;
    info_.scale = 1;
  }
  void TearDown() override {
    // Runs while desk_ and info_, whose addresses the accessory was given, still exist. A test
    // that deletes the accessory itself must set the pointer to null, or it would be deleted
    // twice.
    delete accessory_;
    CMailLetterWnd::SetAnswerForTests(-1);
  }

  std::filesystem::path folder(const std::string& child) const {
    return root_.root() / "Enfants" / child;
  }
  void makeChild(const std::string& child, QColor colour = Qt::transparent) {
    std::filesystem::create_directories(folder(child));
    // The default colour is transparent (alpha 0) and gives a child with a folder but no picture.
    if (colour.alpha() == 0) return;
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(10, 8, 28, 28));
    // QPainter cannot draw on an indexed image, so the picture is drawn in RGB32 and turned into 8
    // bits only for saving.
    CImage(picture.convertToFormat(QImage::Format_Indexed8))
        .SaveFile(QString::fromStdString((folder(child) / "KidIcon.bmp").string()));
  }
  void setKid(const std::string& child, const std::string& section, const std::string& key,
              int value) {
    WriteIniInt(section, key, value, GetKidIniPath(child, true));
  }
  // Writes the letters and their count separately, and the two must agree: a count of 2 stores
  // "lettre 1" and "lettre 2", then the number 2. If the store cannot be written, the assertion
  // leaves before the count changes.
  void giveLetters(const QString& child, int count, const QString& from = "Anna_Martin") {
    QList<mail::MailRecord> records;
    for (int i = 1; i <= count; ++i) {
      mail::MailRecord letter;
      letter.sender = from;
      letter.firstName = mail::GetFirstName(from);
      letter.lastName = mail::GetLastName(from);
      letter.text = QStringLiteral("lettre %1").arg(i);
      records.append(letter);
    }
    ASSERT_TRUE(mail::WriteMailStore(child, records));
    mail::SetMessageCount(child, count);
  }
  // Replaces accessory_ without deleting the one before, so a test that loads a second child
  // deletes the first accessory beforehand.
  CEMail* load(const QString& child, int offset = CEMail::kEmptyOffset) {
    EXPECT_TRUE(LoadDA(&desk_, &info_, child, offset, 0, QPoint(100, 100), 0, QString(), QString(),
                       QStringLiteral("JVEmail")));
    accessory_ = static_cast<CEMail*>(CreatedDA());
    return accessory_;
  }

  // Declared first, so the data root is made before the desk and destroyed after it.
  TestRoot root_;
  TestDesk desk_;
  DA_DESKINFO info_;
  CEMail* accessory_ = nullptr;
};

}  // namespace jv::test
