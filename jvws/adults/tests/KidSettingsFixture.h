// Fixture of the child settings window's and the children page's tests: a fresh data root
// with the site database open, programs and web sites made as the adults' pages make them
// (program and site records written into the base list), the application object over the
// fake platform, and the message boxes the code under test opens answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "CApp.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskFixture.h"
#include "MessageReport.h"
#include "SettingsFolders.h"
#include "WhenShown.h"

namespace jv::test {

class KidSettingsFixture : public DeskFixture {
 protected:
  KidSettingsFixture() {
    previous_ = SetMessageReporter([this](const std::string& text) { told_.push_back(text); });
    TheSiteDatabase().Open();
  }
  ~KidSettingsFixture() override {
    app_.DropKidList();
    TheSiteDatabase().Close();
    SetMessageReporter(previous_);
  }

  // A program of the base list, as the programs page adds one, after the items made before.
  void AddProgram(const std::string& title) {
    const std::string target = (root_.base() / (title + ".sh")).string();
    std::filesystem::create_directories(GetBaseListFolder());
    WriteFile(target, "#!/bin/sh\n");
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    CApp app;
    ASSERT_TRUE(app.InitFromPath(target, false, true));
    app.SetTitle(title, true);
    app.SetOrder(nextOrder_++);
    app.WriteSettingsFile();
  }
  // A web site of the base list and the site database, as the sites page adds one.
  void AddSite(const std::string& url, const std::string& title) {
    CSite site;
    site.SetUrl(url);
    site.SetTitle(title, true);
    site.SetOrder(nextOrder_++);
    ASSERT_TRUE(site.CreateItem({}));
  }
  // A child written to its folder, and the family read again.
  void AddKid(const std::string& first, const std::string& last = {}) {
    CKid kid(nullptr);
    kid.m_firstName = first;
    kid.m_lastName = last;
    ASSERT_TRUE(kid.Save());
    app_.DropKidList();
  }
  CKid* FindKid(const std::string& first, const std::string& last = {}) {
    for (CKid* kid : app_.GetKidList()->Kids()) {
      if (kid->m_firstName == first && kid->m_lastName == last) return kid;
    }
    return nullptr;
  }
  static std::string KidIni(const std::string& folder) {
    return ReadFile(GetChildrenFolder() + folder + "/kid.ini");
  }
  // The next message box that shows is recorded and closed with its default button.
  void AnswerNextMessage(QMessageBox::StandardButton button = QMessageBox::Ok) {
    WhenShown<QMessageBox>([this, button](QMessageBox& box) {
      messages_.push_back(box.text().toStdString());
      if (QAbstractButton* answer = box.button(button)) {
        answer->click();
      } else {
        box.reject();
      }
    });
  }

  CJoyvaleApp app_{platform_};
  std::vector<std::string> messages_;
  std::vector<std::string> told_;
  int nextOrder_ = 0;

 private:
  MessageReporter previous_;
};

}  // namespace jv::test
