// The machine check of the adults' section, offscreen, with the display scale at 1 and at 2:
// the section's pages, the preferences' tabs, the setup wizard's pages, the child settings'
// tabs, the program and site settings and the dialogs they open, the picture chooser with its
// file dialog, importers and icon editor, and the adults' gate. Each window is checked and its
// picture saved under build/screenshots/screens/ (ScreenTour).
#include <QTabWidget>
#include <QWizard>

#include "CAddAppAuto.h"
#include "CAddAppAutoSearch.h"
#include "CAddAppInstructDlg.h"
#include "CAdultPassDlg.h"
#include "CAdultPrefWin.h"
#include "CAdultWin.h"
#include "CAppSetDlg.h"
#include "CEditIcon.h"
#include "CImportDlg.h"
#include "CSetupWizard.h"
#include "CSiteChooserDlg.h"
#include "CSiteSettings.h"
#include "CVisitSiteDlg.h"
#include "EditorArt.h"
#include "IconFiles.h"
#include "KidSetupFixture.h"
#include "PictureFiles.h"
#include "QtTranslations.h"
#include "ResourceLibrary.h"
#include "ScreenTour.h"

namespace jv::test {
namespace {

constexpr auto At = &ScreenTour::AtScale;

class AdultScreensCheck : public KidSetupFixture {
 protected:
  // Runs once, before the first test of the suite, so the translations are loaded before any
  // window is built.
  static void SetUpTestSuite() { ASSERT_TRUE(LoadQtTranslations()); }

  AdultScreensCheck() {
    InstallShippedAccessories();
    // create_symlink() throws if the link already exists, so install() must not yet hold this
    // library when the fixture is built.
    std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / "libJVIcnEdt.so",
                                    install() / "libJVIcnEdt.so");
    // The first test loads this child again by the same two names, so they have to change
    // together.
    AddKid("Léa", "Martin");
    AddKid("Maximilien", "Dupont-Villeneuve");
    AddProgram("Dessin");
    AddSite("http://www.exemple.fr/jeux/", "Jeux de l'exemple");
  }

  // Every tab of a sheet, each shown in turn, at `scale`.
  void VisitTabs(const QString& name, int scale, QWidget& window, QTabWidget* tabs) {
    // Selecting a tab brings its page to the front before the visit. The picture is named after
    // the sheet and the tab's label without its "&" shortcut mark, so tabs of one sheet need
    // different labels to keep their pictures apart.
    for (int tab = 0; tab < tabs->count(); ++tab) {
      tabs->setCurrentIndex(tab);
      const QString tabName = tabs->tabText(tab).remove(QLatin1Char('&'));
      tour_.Visit(At(name + QLatin1Char('/') + tabName, scale), window);
    }
  }

  ScreenTour tour_{QStringLiteral("adultes")};
};

TEST_F(AdultScreensCheck, TheSectionItsSheetsAndTheWizard) {
  // The scale is set before the windows are built, and each round builds them afresh, so none
  // carries over sizes worked out at the other scale.
  for (int scale : {1, 2}) {
    app_.SetDisplayScale(scale);
    CAdultWin section(app_, nullptr);
    // The section is itself the tab widget, so it is passed both as the window to picture and as
    // the tabs to step through.
    VisitTabs(QStringLiteral("section"), scale, section, &section);

    CAdultPrefWin preferences(nullptr);
    preferences.show();
    VisitTabs(QStringLiteral("options"), scale, preferences, preferences.Tabs());

    CKidSettingsWin child(app_, Loaded("Léa", "Martin"), nullptr, 0, nullptr);
    // The tabs are looked up among the window's children; findChild() returns null if there are
    // none, and VisitTabs would then fail on it.
    VisitTabs(QStringLiteral("enfant"), scale, child, child.findChild<QTabWidget*>());

    // The wizard's nine pages, one after the other (a modem connection leads to the sites).
    CSetupWizard wizard(app_, nullptr, nullptr);
    wizard.show();
    // The walk relies on the page ids being consecutive. next() moves on only if the current page
    // accepts its contents, so a page that refuses, or leads elsewhere, is caught by the check at
    // the start of the following turn.
    for (int page = CSetupWizard::kIntro; page <= CSetupWizard::kFinish; ++page) {
      ASSERT_EQ(wizard.currentId(), page);
      tour_.Visit(At(QStringLiteral("assistant/%1").arg(page + 1), scale), wizard);
      wizard.next();
    }
    wizard.reject();
  }
}

TEST_F(AdultScreensCheck, ProgramAndSiteDialogs) {
  CSite site;
  site.SetUrl("http://www.exemple.fr/jeux/index.html");
  site.SetTitle("Jeux de l'exemple", true);
  // The site chooser is given this page's path; its two links provide the sites to list.
  const std::filesystem::path page = root_.base() / "liste.htm";
  WriteFile(page.string(),
            "<html><body><a href=\"http://www.exemple.fr/\">Exemple</a>"
            "<a href=\"http://jeux.exemple.org/\">Jeux</a></body></html>");
  for (int scale : {1, 2}) {
    app_.SetDisplayScale(scale);
    CAppSetDlg program(app_, nullptr);
    program.SetValues(QStringLiteral("Dessin"), QStringLiteral("/usr/bin/dessin"),
                      QStringLiteral("/home/famille"), QString());
    tour_.Visit(At(QStringLiteral("application"), scale), program);
    CAddAppInstructDlg instructions(nullptr);
    tour_.Visit(At(QStringLiteral("ajout-application/instructions"), scale), instructions);
    CAddAppAuto choice(nullptr);
    tour_.Visit(At(QStringLiteral("ajout-application/recherche"), scale), choice);
    CAddAppAutoSearch found(app_, nullptr);
    tour_.Visit(At(QStringLiteral("ajout-application/liste"), scale), found);
    CSiteSettings settings(app_, &site, nullptr);
    tour_.Visit(At(QStringLiteral("site"), scale), settings);
    CVisitSiteDlg visit(nullptr);
    tour_.Visit(At(QStringLiteral("visite-site"), scale), visit);
    CSiteChooserDlg chooser(app_, {page.string()}, nullptr);
    // exec() returns only when the dialog closes, so the call is handed to VisitModal as a
    // function instead of being made before the visit.
    tour_.VisitModal(At(QStringLiteral("sélecteur-de-sites"), scale), [&] { chooser.exec(); });
    CAdultPassDlg gate(nullptr);
    // No stored password is set, as the gate is only pictured here and nothing is typed into it.
    tour_.Visit(At(QStringLiteral("mot-de-passe-adultes"), scale), gate);
  }
}

TEST_F(AdultScreensCheck, ThePictureChooserAndWhatItOpens) {
  const std::filesystem::path icons = root_.base() / "deux.ico";
  // Two pictures in one icon file, red and blue, give the icon importer a choice that can be told
  // apart in the screenshot.
  WriteBytes(icons, IconFileOf({Plain(qRgb(255, 0, 0)), Plain(qRgb(0, 0, 255))}));
  const std::filesystem::path photo = root_.base() / "photo.png";
  WriteBytes(photo, Encode(PhotoLikePicture({400, 300}), "PNG"));
  // Declared outside the loop because the children's chooser below takes its pictures from this
  // module in both rounds.
  const ResourceLibrary editor = ResourceLibrary::load(iconedit::kEditorLibrary);
  ASSERT_TRUE(editor.isLoaded());
  for (int scale : {1, 2}) {
    app_.SetDisplayScale(scale);
    CImportDlg items(1800, nullptr, true, QStringLiteral("Joyvale"), 150, 5, 5, app_);
    const CImage item(1805, QStringLiteral("Joyvale"));
    items.SetCurrentImage(&item);
    tour_.Visit(At(QStringLiteral("image/applications"), scale), items);
    // This visit has to come before SetFileChooser() is called: from then on OnImport() gets its
    // file from the function and no longer asks through the file dialog.
    tour_.VisitModal(At(QStringLiteral("image/fichier"), scale), [&] { items.OnImport(); });
    tour_.VisitModal(At(QStringLiteral("image/éditeur"), scale), [&] { items.OnCustomize(); });
    for (const auto& [file, name] : {std::pair{icons, QStringLiteral("image/icône")},
                                     std::pair{photo, QStringLiteral("image/photo")}}) {
      // The path is copied into the function, so it stays valid whenever the chooser calls it.
      // With the file already answered, OnImport() goes on to the importer for it: the icon file
      // first, then the 400 × 300 photo.
      items.SetFileChooser([file = file] { return QString::fromStdString(file.string()); });
      tour_.VisitModal(At(name, scale), [&] { items.OnImport(); });
    }
    items.reject();

    // A second chooser, this time on the editor library's pictures instead of the "Joyvale"
    // module's; the current image is taken from the same module as the list.
    CImportDlg children(1700, nullptr, true, editor.module(), 84, 4, 3, app_);
    const CImage child(1700, editor.module());
    children.SetCurrentImage(&child);
    tour_.Visit(At(QStringLiteral("image/enfants"), scale), children);
    children.reject();
  }
}

}  // namespace
}  // namespace jv::test
