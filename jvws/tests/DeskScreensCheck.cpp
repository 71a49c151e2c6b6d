// The machine check of what the children see, offscreen, at display scales 1 and 2: the
// selection screen, each shipped theme's desk with every shipped accessory (nothing on it
// covers anything else), the children's password dialogs, the picture message boxes, the
// start-up and about pictures, the help window and the windows of the accessories. Each window
// is checked and its picture saved under build/screenshots/screens/ (ScreenTour).
#include <QApplication>
#include <QPointer>

#include "CBitmapGridWnd.h"
#include "CConfirmationDlg.h"
#include "CJVArtMessageBox.h"
#include "CKidPassChangeDlg.h"
#include "CKidPassDlg.h"
#include "CKidPassNewDlg.h"
#include "CSplash.h"
#include "GridMessages.h"
#include "HelpWindow.h"
#include "QtTranslations.h"
#include "ScreenTour.h"
#include "ShippedAccessoriesFixture.h"

namespace jv::test {
namespace {

const ArtButtonSpec kYes = {1088, 1089, 0, 0, 210, 132};
const ArtButtonSpec kNo = {1098, 1099, 0, 0, 300, 132};

constexpr auto At = &ScreenTour::AtScale;

class DeskScreensCheck : public ShippedAccessoriesTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadQtTranslations()); }

  DeskScreensCheck() {
    // The accessories the first fixture leaves out: the calendar, the voice mail and the
    // recording dialog it opens.
    for (const char* library : {"libJVClndr.so", "libJVVMail.so", "libJVRcdDlg.so"}) {
      std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / library,
                                      install() / library);
    }
    SetAccessories(
        {"JVEmail.dll", "JVVMail.dll", "JVClndr.dll", "JVPhoto.dll", "JVName.dll", "JVChngr.dll"});
    // The desk's picture buttons show pictures; their text names the window.
    tour_.SetPictureButtons(
        [](const QWidget& widget) { return dynamic_cast<const CImageButton*>(&widget); });
  }

  // The desk works at the scale the screen's size gives: a screen of the design's size times
  // `scale`.
  void UseScale(int scale) {
    platform_.screen = {640 * scale, 480 * scale};
    app_.SetDisplayScale(scale);
  }

  // The selection screen at `scale`.
  void StartAt(int scale) {
    UseScale(scale);
    main_.reset();
    Start();
  }

  // The desk of the child at `index` of the selection screen, at `scale`.
  CDeskWin* OpenDesk(int index, int scale) {
    StartAt(scale);
    Choose(index);
    CDeskWin* desk = main_ ? main_->DeskWin() : nullptr;
    return desk && WaitFor([&] { return desk->isVisible(); }) ? desk : nullptr;
  }

  // The accessories' pictures on the desk, by place.
  static std::vector<std::pair<QString, QRect>> AccessoryPlaces(const CDeskWin& desk) {
    std::vector<std::pair<QString, QRect>> places;
    for (const auto& accessory : desk.Theme().Accessories()) {
      places.emplace_back(QStringLiteral("accessoire %1").arg(accessory->GetAccessoryId()),
                          accessory->GetRect());
    }
    return places;
  }

  // Visits the window an accessory opens, then closes it.
  void VisitAccessory(ScreenTour& tour, CDeskWin* desk, int id, const QString& name) {
    CAccessory* accessory = AccessoryOf(desk, id);
    ASSERT_NE(accessory, nullptr) << id;
    accessory->DoAction();
    QWidget* window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = AccessoryWindow()) != nullptr; })) << id;
    tour.Visit(name, *window);
    window->close();
    WaitFor([&] { return AccessoryWindow() == nullptr; });
  }

  ScreenTour tour_{QStringLiteral("bureau")};
};

TEST_F(DeskScreensCheck, SelectionScreenAndEveryThemesDesk) {
  // Names that take two lines on a tile, and a child on each theme's desk.
  AddKid("Léa", [](CKid& kid) { kid.m_lastName = "Martin"; });
  AddKid("Maximilien", [](CKid& kid) { kid.m_lastName = "Villeneuve"; });
  for (const ShippedTheme& theme : kShippedThemes) {
    AddKid("Zoé " + std::to_string(theme.position),
           [&](CKid& kid) { kid.m_desk = theme.position; });
  }
  AddPrograms(17);
  app_.ReloadDeskItemList();
  for (int scale : {1, 2}) {
    StartAt(scale);
    ASSERT_NE(main_->SelectWin(), nullptr);
    ASSERT_EQ(app_.GetDisplayScale(), scale);
    tour_.Visit(At(QStringLiteral("sélection"), scale), *main_->SelectWin());
    for (const ShippedTheme& theme : kShippedThemes) {
      // After the guest, Léa and Maximilien.
      const int index = 3 + int(&theme - kShippedThemes);
      CDeskWin* desk = OpenDesk(index, scale);
      ASSERT_NE(desk, nullptr) << theme.module;
      ASSERT_EQ(desk->Theme().ThemeModule(), QString::fromLatin1(theme.module));
      ASSERT_EQ(desk->Theme().Accessories().size(), 6u) << theme.module;
      ASSERT_EQ(desk->GetScale(), scale);
      const QString name = At(QStringLiteral("bureau-") + theme.module, scale);
      tour_.Visit(name, *desk);
      tour_.VisitPlaces(name + QStringLiteral(" (accessoires)"), *desk, AccessoryPlaces(*desk));
    }
  }
}

TEST_F(DeskScreensCheck, ChildrensDialogsAndPictures) {
  AddKid("Léa", [](CKid& kid) { kid.m_lastName = "Martin"; });
  CKid* kid = nullptr;
  for (CKid* each : app_.GetKidList()->Kids()) {
    if (each->m_firstName == "Léa") kid = each;
  }
  ASSERT_NE(kid, nullptr);
  const LOGFONTA& font = app_.GetDeskFont();
  for (int scale : {1, 2}) {
    CKidPassDlg password(nullptr, font);
    password.SetKid(kid);
    password.SetScale(scale);
    tour_.VisitModal(At(QStringLiteral("mot-de-passe"), scale), [&] { password.DoModal(); });
    CKidPassNewDlg newPassword(nullptr, font);
    newPassword.SetKid(kid);
    newPassword.SetScale(scale);
    tour_.VisitModal(At(QStringLiteral("nouveau-mot-de-passe"), scale),
                     [&] { newPassword.DoModal(); });
    CKidPassChangeDlg change(nullptr, font);
    change.SetKid(kid);
    change.SetScale(scale);
    tour_.VisitModal(At(QStringLiteral("changer-mot-de-passe"), scale), [&] { change.DoModal(); });
    CJVArtMessageBox box(nullptr, &font, scale, IDS_CHILD_NO_CONNECTION, {}, &kYes, &kNo);
    tour_.VisitModal(At(QStringLiteral("message"), scale), [&] { box.exec(); });
  }
  CSplash* start = nullptr;
  new CSplash(&start, nullptr, CSplash::kStartPicture, true);
  tour_.Visit(QStringLiteral("image-de-départ"), *start);
  start->close();
  CSplash* about = nullptr;
  new CSplash(&about, nullptr, CSplash::kAboutPicture, true);
  tour_.Visit(QStringLiteral("à-propos"), *about);
  about->close();
  HelpWindow help(QStringLiteral(JV_SOURCE_DIR "/jvws/help"));
  tour_.Visit(QStringLiteral("aide"), help);
}

TEST_F(DeskScreensCheck, TheAccessoriesWindows) {
  AddKid("Léa", [](CKid& kid) { kid.m_lastName = "Martin"; });
  AddKid("Zoé");
  for (int scale : {1, 2}) {
    CDeskWin* desk = OpenDesk(1, scale);
    ASSERT_NE(desk, nullptr);
    VisitAccessory(tour_, desk, kPhotoAccessory, At(QStringLiteral("photo"), scale));
    VisitAccessory(tour_, desk, kDeskChangerAccessory, At(QStringLiteral("changeur"), scale));
    VisitAccessory(tour_, desk, kCalendarAccessory, At(QStringLiteral("calendrier"), scale));
    VisitAccessory(tour_, desk, kVoiceMailAccessory, At(QStringLiteral("messagerie"), scale));

    // The mailbox, then the letter written to the second child its recipients' grid shows.
    CAccessory* mail = AccessoryOf(desk, kEMailAccessory);
    ASSERT_NE(mail, nullptr);
    mail->DoAction();
    QPointer<QWidget> mailbox = AccessoryWindow();
    ASSERT_NE(mailbox, nullptr);
    tour_.Visit(At(QStringLiteral("courrier"), scale), *mailbox);
    // The recipients' grid holds the family; the mail grid is empty (no letter yet).
    CBitmapGridWnd* recipients = nullptr;
    for (CBitmapGridWnd* grid : ChildrenOf<CBitmapGridWnd>(mailbox)) {
      if (grid->ItemCount() > 1) recipients = grid;
    }
    ASSERT_NE(recipients, nullptr);
    GridMessageEvent chosen(WM_GRIDACTIVATE, recipients, 1);
    QCoreApplication::sendEvent(mailbox, &chosen);
    QWidget* letter = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window != mailbox && window != main_.get()) letter = window;
    }
    ASSERT_NE(letter, nullptr);
    tour_.Visit(At(QStringLiteral("courrier-lettre"), scale), *letter);
    letter->close();
    mailbox->close();
    WaitFor([&] { return AccessoryWindow() == nullptr; });
  }
}

}  // namespace
}  // namespace jv::test
