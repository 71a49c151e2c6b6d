// What the calendar's window tests share: a data root whose install folder holds the build's
// calendar plug-in and a theme, a child's folder, and the calendar accessory loaded on a
// window standing for the desk.
#pragma once

#include <QCoreApplication>
#include <QTest>

#include "AccessoryTestSupport.h"
#include "CCalendar.h"
#include "CCalendarWnd.h"
#include "IniSettings.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "SettingsFolders.h"

namespace jv::test {

class CalendarTest : public AccessoryRootTest {
 protected:
  CalendarTest() {
    namespace fs = std::filesystem;
    for (const char* name : {"libJVClndr.so", "libdecor11.so"}) {
      fs::create_symlink(fs::path(JV_INSTALL_DIR) / name, install() / name);
    }
    calendarLibrary_ = ResourceLibrary::load("JVClndr.dll");
    EXPECT_TRUE(calendarLibrary_.isLoaded()) << calendarLibrary_.error();
    themeLibrary_ = ResourceLibrary::load("decor11.dll");
    desk_.show();
  }
  ~CalendarTest() override { delete window_; }

  static void AllowPrinting(const std::string& child) {
    WriteIniString(GetKidIniSection(), "IsPrintingAllowed", "1", GetKidIniPath(child, true));
  }

  // The child's calendar accessory, as the desk loads it.
  CCalendar& LoadCalendar(const std::string& child, int scale = 1) {
    std::filesystem::create_directories(GetKidIniPath(child, false));
    DA_DESKINFO info;
    info.deskNumber = 1;
    info.pictureBase = 11000;
    info.scale = scale;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    calendar_ = std::make_unique<CCalendar>(&desk_);
    EXPECT_TRUE(calendar_->Load(&desk_, &info, QString::fromStdString(child), 40, 3,
                                QPoint(300, 40) * scale, 1, "", "decor11",
                                calendarLibrary_.module()));
    return *calendar_;
  }

  // The calendar window of `child` opened on `today`, shown and painted.
  CCalendarWnd& Open(const std::string& child, calendar::CalendarDate today, int scale = 1) {
    if (!calendar_) LoadCalendar(child, scale);
    delete window_;
    window_ = new CCalendarWnd(calendar_.get(), today);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->Painted(); }, 2000));
    return *window_;
  }
  // Closes the window as Stop does; it deletes itself.
  void Close() {
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_ = nullptr;
  }

  RecordingDeskWindow desk_;
  ResourceLibrary calendarLibrary_;
  ResourceLibrary themeLibrary_;
  std::unique_ptr<CCalendar> calendar_;
  CCalendarWnd* window_ = nullptr;
};

}  // namespace jv::test
