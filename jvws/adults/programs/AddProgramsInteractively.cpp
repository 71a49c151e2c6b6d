#include "AddProgramsInteractively.h"

#include <string>

#include "AddProgramFromPath.h"
#include "BrowseForProgramFile.h"
#include "CAddAppAuto.h"
#include "CAddAppAutoSearch.h"
#include "CAddAppInstructDlg.h"
#include "DeskStrings.h"
#include "Settings.h"

bool AddProgramsInteractively(jv::CJoyvaleApp& app, QWidget* parent) {
  const std::string section = jv::DeskString(jv::IDS_GENERAL_SECTION);
  const std::string showInstructions = jv::DeskString(jv::IDS_SHOW_ADD_APP_INSTRUCT);
  int show = 1;
  jv::ReadSettingInt(section, showInstructions, &show, 1);
  if (show != 0) {
    CAddAppInstructDlg instructions(parent);
    if (instructions.exec() != QDialog::Accepted) return false;
    jv::WriteSettingInt(section, showInstructions, instructions.DontShowAgain() ? 0 : 1);
  }
  CAddAppAuto choice(parent);
  if (choice.exec() != QDialog::Accepted) return false;
  if (choice.Choice() == 1) {
    CAddAppAutoSearch search(app, parent);
    return search.DoModal() == QDialog::Accepted;
  }
  std::string path;
  if (!jv::BrowseForProgramFile("Application    ", &path, 0)) return false;
  return AddProgramFromPath(app, path);
}
