// The programs the child's desk shows.
#pragma once

#include "CAppCheckListBox.h"
#include "CKidSetLimitItemsPage.h"
#include "DeskStrings.h"
#include "ProgramHelp.h"

// Supplies the shared show/hide page with what is particular to programs: a factory that makes a
// CAppCheckListBox, the help topic, the order setting and the introduction. Loading, sorting and
// applying the checks stay in the base class.
class CKidSetLimitAppsPage : public CKidSetLimitItemsPage {
 public:
  static constexpr int kHelpContext = jv::kChildProgramsHelpContext;

  CKidSetLimitAppsPage(CKidSettingsWin* sheet, CDeskItemList* items)
      : CKidSetLimitItemsPage(
            kHelpContext, sheet, items, jv::IDS_LIMIT_APPS_ORDER,
            QStringLiteral("Cochez les applications que cet enfant peut utiliser sur son bureau."),
            [](CDeskItemList* list, QWidget* parent) {
              return new CAppCheckListBox(list, parent);
            }) {}
};
