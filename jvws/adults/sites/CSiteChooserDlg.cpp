/*
 * Offers the web addresses found in a set of files as a check list and turns the ticked ones into
 * sites of the desk. The files are read when exec() starts, before the dialog shows, so that an
 * empty result can end it without a window. OK goes through accept(), which counts the ticked rows
 * against the room left on the desk and either goes on to add them or stays open with the ticks
 * kept.
 */
#include "CSiteChooserDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "AdultHelpButton.h"
#include "AdultText.h"
#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CProcessingThread.h"
#include "CSite.h"
#include "DeskStrings.h"
#include "MakeTitleFromUrl.h"
#include "SiteChooserLinks.h"
#include "SiteOperations.h"
#include "WaitCursor.h"

namespace {

// A new site of the desk for `url`, titled from it.
void AddChosenSite(jv::CJoyvaleApp& app, const std::string& url) {
  auto site = std::make_unique<CSite>();
  site->SetUrl(url);
  char title[CJVShortcut::kMaxTitle - 1];  // as the desk has always made these titles
  site->SetTitle(jv::MakeTitleFromUrl(url.c_str(), title, sizeof title), true);
  // Only a site whose item was made is handed on, and with it the ownership; when CreateItem()
  // fails, the pointer deletes the site here.
  if (site->CreateItem({})) jv::AddNewSite(app, std::move(site));
}

}  // namespace

CSiteChooserDlg::CSiteChooserDlg(jv::CJoyvaleApp& app, std::vector<std::string> names,
                                 QWidget* parent)
    : CAdultDialog(parent, kHelpContext), app_(app), names_(std::move(names)) {
  setWindowTitle(QStringLiteral("Sélecteur de sites"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("1172"));
  list_->setSortingEnabled(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setMinimumSize(520, 240);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QPushButton* help = MakeAdultHelpButton(this, kHelpContext);
  help->setObjectName(QStringLiteral("1015"));
  buttons->addButton(help, QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSiteChooserDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSiteChooserDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

int CSiteChooserDlg::exec() {
  const bool lastPageRead = ReadFiles();
  if (list_->count() == 0) {
    if (lastPageRead) {
      // The dialog is not on screen yet, so the message belongs to its parent.
      QMessageBox::warning(parentWidget(), AdultText(jv::IDS_PRODUCT_NAME),
                           AdultText(jv::IDS_NO_VALID_SITE_FOUND));
    }
    // The base exec() does not run on this path, so the result is set by hand and result() agrees
    // with the value returned.
    setResult(Rejected);
    return Rejected;
  }
  return CAdultDialog::exec();
}

bool CSiteChooserDlg::ReadFiles() {
  jv::SiteChooserLinks links(
      [this](const std::string& url) { return jv::IsSiteUrlOnDesk(app_, url); });
  const bool lastPageRead = links.ReadFiles(names_, [this](const std::string& name) {
    QMessageBox::warning(parentWidget(), AdultText(jv::IDS_PRODUCT_NAME),
                         AdultText(jv::IDS_TARGET_NOT_OPENED, name));
  });
  for (const std::string& url : links.Addresses()) {
    auto* item = new QListWidgetItem(QString::fromStdString(url), list_);
    // Without the selectable and editable flags a row can only be ticked, so its text stays the
    // exact address that CheckedAddresses() reads back.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return lastPageRead;
}

std::vector<std::string> CSiteChooserDlg::CheckedAddresses() const {
  std::vector<std::string> checked;
  for (int row = 0; row < list_->count(); ++row) {
    const QListWidgetItem* item = list_->item(row);
    if (item->checkState() == Qt::Checked) checked.push_back(item->text().toStdString());
  }
  return checked;
}

void CSiteChooserDlg::accept() {
  const std::vector<std::string> checked = CheckedAddresses();
  CJVShortcutList* items = app_.GetDeskItemList();
  const int onDesk = items ? items->CountSites() : 0;
  // With 298 sites on the desk, 5 ticked and a limit of 300, the excess is 3 and nothing is added;
  // with 295 the excess is 0 and the adding goes ahead.
  const int excess = onDesk + static_cast<int>(checked.size()) - jv::kMaxSites;
  if (excess > 0) {
    QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME),
                         AdultText(jv::IDS_TOO_MANY_SITES_CHOSEN, std::to_string(excess)));
    return;
  }
  {
    const WaitCursor wait;
    CProcessingThread* progress = StartProcessingThread(
        0, static_cast<int>(checked.size()), AdultText(jv::IDS_ADDING_SITES), false, false);
    int position = 0;
    for (const std::string& url : checked) {
      AddChosenSite(app_, url);
      // The position is raised after each address, so the last one brings it to the upper end
      // given above.
      progress->GetDialog()->SetPosition(++position);
    }
    progress->Finish();
  }
  CAdultDialog::accept();
}
