// The web sites the child's desk shows and the child may visit.
#pragma once

#include "CKidSetLimitItemsPage.h"
#include "CSiteCheckListBox.h"
#include "DeskStrings.h"
#include "ProgramHelp.h"

// Supplies the shared show/hide page with what is particular to web sites, above all a factory for
// a CSiteCheckListBox. When the sheet saves, the items' shown flags also decide which sites the
// child is allowed.
class CKidSetLimitSitesPage : public CKidSetLimitItemsPage {
 public:
  static constexpr int kHelpContext = jv::kChildSitesHelpContext;

  CKidSetLimitSitesPage(CKidSettingsWin* sheet, CDeskItemList* items)
      : CKidSetLimitItemsPage(
            kHelpContext, sheet, items, jv::IDS_LIMIT_SITES_ORDER,
            QStringLiteral("Cochez les sites Web que cet enfant peut visiter depuis son bureau."),
            [](CDeskItemList* list, QWidget* parent) {
              return new CSiteCheckListBox(list, parent);
            }) {}
};
