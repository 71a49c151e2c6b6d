// CSiteChooserDlg ("Sélecteur de sites"): the sites page opens it on files a parent added that
// are not all Internet shortcuts (saved web pages, shortcuts among them). It offers every web
// address found in them (SiteChooserLinks) in a sorted check list; OK adds the ticked ones as
// sites of the desk.
#pragma once

#include <string>
#include <vector>

#include "CAdultDialog.h"
#include "ProgramHelp.h"

class QListWidget;

namespace jv {
class CJoyvaleApp;
}

class CSiteChooserDlg : public CAdultDialog {
 public:
  static constexpr int kHelpContext = jv::kSiteChooserHelpContext;

  // `names`: the files, empty entries skipped.
  CSiteChooserDlg(jv::CJoyvaleApp& app, std::vector<std::string> names, QWidget* parent = nullptr);

  // Reads the files first, telling of each that cannot be opened. With no address to offer it
  // says so (unless the last web page could not be opened, which was told already) and gives
  // Rejected without showing.
  int exec() override;
  // Adds the ticked addresses as sites, unless they would take the desk past its 300 sites
  // (then it says by how many and stays open).
  void accept() override;

  QListWidget* List() const { return list_; }

 private:
  // Fills the list; false when the last web page examined could not be opened.
  bool ReadFiles();
  std::vector<std::string> CheckedAddresses() const;

  jv::CJoyvaleApp& app_;
  std::vector<std::string> names_;
  QListWidget* list_;
};
