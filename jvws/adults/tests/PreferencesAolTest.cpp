// The America Online tab over the real AOL client driver (netpoke) and the stand-in launcher
// library, from the install folder of a fresh data root: the screen names listed, the chosen
// one stored, the password kept only in the owner-only secret file, and the messages when the
// driver, its launcher or the client is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "CAdultPrefWin.h"
#include "CPrefsAOLPage.h"
#include "DeskFixture.h"
#include "DeskStrings.h"
#include "InstallFolder.h"
#include "RegistryStore.h"
#include "SetupMessage.h"
#include "StoredPassword.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

class PreferencesAolTest : public DeskFixture {
 protected:
  PreferencesAolTest() {
    install_ = MakeInstallFolder(root_.root());
    previous_ = adults::SetSetupMessageHook([this](uint32_t id, const std::string& text) {
      messages_.push_back(id);
      texts_.push_back(text);
    });
  }
  ~PreferencesAolTest() override { adults::SetSetupMessageHook(previous_); }

  void InstallDriver() {
    for (const char* name : {"libnetpoke.so", "netpoke.so"}) {
      if (fs::exists(fs::path(JV_INSTALL_DIR) / name)) {
        fs::create_symlink(fs::path(JV_INSTALL_DIR) / name, install_ / name);
      }
    }
  }
  void InstallLauncher() {
    fs::create_symlink(JV_TEST_BIN_DIR "/Launch32.so", install_ / "Launch32.so");
  }
  // An AOL client in its folder, registered as AOL registers it, with its screen names.
  void InstallClient(const std::string& names) {
    const fs::path client = root_.base() / "AOL 9.0";
    WriteFile(client / "aol.ini", "[ScreenNames]\n" + names);
    fs::create_symlink("/bin/true", client / "aol");
    ASSERT_EQ(RegistryStore::forDataRoot().setString(
                  Hive::CurrentUser, "Software\\America Online\\AOL\\CurrentVersion", "AppPath",
                  client.string()),
              REG_OK);
  }
  // The sheet on the AOL tab, its check clicked.
  void ClickAolCheck(CAdultPrefWin& sheet) {
    sheet.show();
    sheet.ShowTab(CAdultPrefWin::kAol);
    sheet.AolPage()->AolCheck()->click();
  }

  fs::path install_;
  std::vector<uint32_t> messages_;
  std::vector<std::string> texts_;

 private:
  adults::SetupMessageHook previous_;
};

// Each missing piece is named, and AOL stays unused.
TEST_F(PreferencesAolTest, AMissingDriverLauncherOrClientIsToldAndLeavesAolUnused) {
  const struct {
    const char* name;
    bool driver, launcher;
    uint32_t message;
    const char* named;
  } cases[] = {
      {"no driver", false, false, IDS_AOL_FILE_MISSING, "netpoke.dll"},
      {"no launcher", true, false, IDS_AOL_FILE_MISSING, "Launch32.dll"},
      {"no client", true, true, IDS_AOL_NOT_INSTALLED, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(install_ / "libnetpoke.so");
    fs::remove(install_ / "netpoke.so");
    fs::remove(install_ / "Launch32.so");
    if (c.driver) InstallDriver();
    if (c.launcher) InstallLauncher();
    messages_.clear();
    texts_.clear();
    CAdultPrefWin sheet(nullptr);
    ClickAolCheck(sheet);
    EXPECT_EQ(messages_, std::vector<uint32_t>{c.message});
    if (*c.named) {
      ASSERT_EQ(texts_.size(), 1u);
      EXPECT_NE(texts_[0].find(std::string("le fichier ") + c.named), std::string::npos)
          << texts_[0];
    }
    EXPECT_FALSE(sheet.AolPage()->AolCheck()->isChecked());
    EXPECT_FALSE(sheet.AolPage()->ScreenNames()->isEnabled());
    sheet.OnOK();
    EXPECT_EQ(General(IDS_AOL_BEING_USED), "0");
  }
}

// The client's names are offered, the last used one first; another name asks for its
// password, which reaches only the secret file, in the hexadecimal form the browser reads.
TEST_F(PreferencesAolTest, TheChosenScreenNameIsStoredAndItsPasswordOnlyInTheSecretFile) {
  InstallDriver();
  InstallLauncher();
  InstallClient("Name1=Julie\nName2=Tom\nName3=Papa\nLastUsed=Tom\n");
  {
    CAdultPrefWin sheet(nullptr);
    ClickAolCheck(sheet);
    CPrefsAOLPage* page = sheet.AolPage();
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(page->ScreenNames()->count(), 3);
    EXPECT_EQ(page->ScreenNames()->itemText(2), QStringLiteral("Papa"));
    EXPECT_EQ(page->ScreenNames()->currentText(), QStringLiteral("Tom")) << "the last used";
    EXPECT_TRUE(page->PasswordEdit()->isEnabled());

    page->ScreenNames()->setCurrentIndex(2);
    emit page->ScreenNames()->activated(2);
    EXPECT_TRUE(page->PasswordEdit()->text().isEmpty());
    EXPECT_FALSE(sheet.ApplyShownPages());
    EXPECT_EQ(messages_, std::vector<uint32_t>{IDS_TYPE_PASSWORD});

    QTest::keyClicks(page->PasswordEdit(), QStringLiteral("Cerise77"));
    QTest::keyClicks(page->ConfirmEdit(), QStringLiteral("cerise77"));
    messages_.clear();
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(messages_.empty()) << "AOL was not used before: no saved-password message";
  }
  EXPECT_EQ(General(IDS_AOL_BEING_USED), "1");
  EXPECT_EQ(General(IDS_AOL_SCREEN_NAME), "Papa");

  const std::string hex = EncodeHexText("Cerise77");
  const fs::path secret = root_.root() / "secrets" / DeskString(IDS_AOL_PASSWORD);
  EXPECT_EQ(ReadFile(secret), hex);
  struct stat info {};
  ASSERT_EQ(::stat(secret.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string store = ReadFile(root_.root() / "registry.db");
  EXPECT_EQ(store.find(hex), std::string::npos);
  EXPECT_EQ(store.find("Cerise77"), std::string::npos);
  EXPECT_EQ(General(IDS_AOL_PASSWORD), hex) << "read back through the settings store";

  // Opened again, AOL in use: the stored name is chosen; a new password is confirmed saved.
  messages_.clear();
  CAdultPrefWin sheet(nullptr);
  sheet.show();
  sheet.ShowTab(CAdultPrefWin::kAol);
  CPrefsAOLPage* page = sheet.AolPage();
  EXPECT_TRUE(page->AolCheck()->isChecked());
  EXPECT_EQ(page->ScreenNames()->currentText(), QStringLiteral("Papa"));
  EXPECT_TRUE(page->PasswordEdit()->text().isEmpty()) << "the secret is never shown back";
  QTest::keyClicks(page->PasswordEdit(), QStringLiteral("Pomme"));
  QTest::keyClicks(page->ConfirmEdit(), QStringLiteral("Poire"));
  sheet.OnOK();
  EXPECT_EQ(messages_, std::vector<uint32_t>{IDS_PASSWORDS_DIFFER});
  page->ConfirmEdit()->setText(QStringLiteral("POMME"));
  sheet.OnOK();
  EXPECT_EQ(messages_.back(), IDS_AOL_PASSWORD_SAVED);
  EXPECT_EQ(General(IDS_AOL_PASSWORD), EncodeHexText("Pomme"));
}

}  // namespace
}  // namespace jv::test
