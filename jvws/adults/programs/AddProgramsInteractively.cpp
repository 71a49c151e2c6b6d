/*
 * Leads the adult through adding programs: the instructions unless switched off, then a choice
 * between the automatic search and browsing for one file. Cancelling a step returns false.
 */
#include "AddProgramsInteractively.h"

#include <string>

#include "AddProgramFromPath.h"
#include "BrowseForProgramFile.h"
#include "CAddAppAuto.h"
#include "CAddAppAutoSearch.h"
#include "CAddAppInstructDlg.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"

bool AddProgramsInteractively(jv::CJoyvaleApp& app, QWidget* parent) {
  if (jv::ReadGeneralInt(jv::IDS_SHOW_ADD_APP_INSTRUCT, 1) != 0) {
    CAddAppInstructDlg instructions(parent);
    if (instructions.exec() != QDialog::Accepted) return false;
    // Reached only after the instructions are accepted, so cancelling them leaves the setting as
    // it was.
    jv::WriteGeneralInt(jv::IDS_SHOW_ADD_APP_INSTRUCT, instructions.DontShowAgain() ? 0 : 1);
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
