// The adults' section opening over a family of 100 children and 600 desk items: the time
// from the accepted password to the adults' window shown (the desk items read again, the
// window made, its first tab filled and laid out), the programs, web-sites and desk-order tabs
// filled when they are not the first, then the section closed with a new desk order written for every item. Prints
// each step's time and the process's memory after it.
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchBaseList.h"
#include "BenchRoot.h"
#include "CAdultAppsPage.h"
#include "CAdultSitesPage.h"
#include "CAdultViewPage.h"
#include "CAdultWin.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CMainWind.h"
#include "CSiteDatabase.h"
#include "DeskMessages.h"
#include "DeskStrings.h"
#include "FakeDeskPlatform.h"
#include "GeneralSettings.h"
#include "MessageReport.h"
#include "SettingsFolders.h"
#include "SystemDeskServices.h"

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  status >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Settle() {
  for (int n = 0; n < 5; ++n) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

template <typename Step>
void Measure(const char* name, Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  Settle();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%-44s %9.1f ms   resident %7ld KiB   peak %7ld KiB\n", name, took.count(),
              ResidentKilobytes(), PeakKilobytes());
}

}  // namespace

int main(int argc, char** argv) {
  const BenchRoot benchRoot;
  QApplication app(argc, argv);
  jv::SetMessageReporter([](const std::string&) {});
  WriteBenchBaseList(jv::GetBaseListFolder(), [](int i) { return i; });
  for (int i = 0; i < 99; ++i) {
    CKid kid(nullptr);
    kid.m_firstName = "Enfant " + std::to_string(i);
    kid.Save();
  }
  jv::WriteGeneralInt(jv::IDS_USE_SETUP_WIZARD, 0);

  {
    jv::test::FakeDeskPlatform platform;
    jv::CJoyvaleApp desk(platform);
    SystemDeskServices services(desk, desk.GetDeskFont(), desk.DisplayScale());
    CMainWind main(desk, services, [] {});
    PostDeskMessage(&main, WM_SHOWKIDCHOOSER);
    Settle();
    std::printf("%-44s %9s      resident %7ld KiB   peak %7ld KiB\n",
                "Selection screen, 100 children", "", ResidentKilobytes(), PeakKilobytes());

    // No adults' password is set: the section opens as after an accepted one.
    Measure("Password accepted to adults' window shown", [&] {
      PostDeskMessage(&main, WM_OPENADULTSECTION);
      Settle();
    });
    auto* adults = dynamic_cast<CAdultWin*>(main.Adults());
    if (!adults || !adults->isVisible()) {
      std::fprintf(stderr, "the adults' window did not show\n");
      return 1;
    }
    for (CAdultBasePage* page : adults->Pages()) {
      if (auto* programs = dynamic_cast<CAdultAppsPage*>(page); programs && !programs->IsSetUp()) {
        Measure("Programs tab filled, 450 programs", [&] { adults->setCurrentWidget(programs); });
      }
      if (auto* sites = dynamic_cast<CAdultSitesPage*>(page); sites && !sites->IsSetUp()) {
        Measure("Web-sites tab filled, 150 sites", [&] { adults->setCurrentWidget(sites); });
      }
    }
    // The desk order fills when its tab first shows (with it, when it is the first tab).
    if (!adults->ViewPage()->IsSetUp()) {
      Measure("Desk-order tab filled, 600 items",
              [&] { adults->setCurrentWidget(adults->ViewPage()); });
    }
    adults->ViewPage()->SetSortOrder(CAdultViewPage::kSitesFirst);
    Measure("Section closed, desk order written",
            [&] { main.OnCommand(CMainWind::kReturnToChildren); });
  }
  TheSiteDatabase().Close();
  return 0;
}
