// "Ajouter une application depuis le menu des applications": the programs found in the
// application menus as a check list. Making the dialog runs the search; OK adds the checked
// programs unless the desks would then hold too many.
#pragma once

#include "CAdultDialog.h"

class CAddAppAutoCheckListBox;
namespace jv {
class CJoyvaleApp;
}

class CAddAppAutoSearch : public CAdultDialog {
 public:
  CAddAppAutoSearch(jv::CJoyvaleApp& app, QWidget* parent);

  // Rejected at once when nothing was found; else Accepted when the checked programs were
  // added (or none was checked), Rejected on "Annuler" or the close box.
  int DoModal();
  void accept() override;

  CAddAppAutoCheckListBox* CheckList() const { return m_list; }

 private:
  CAddAppAutoCheckListBox* m_list;
};
