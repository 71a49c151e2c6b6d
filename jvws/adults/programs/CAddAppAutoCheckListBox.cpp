/*
 * Searches the application menus for programs and adds the checked ones. The public constructor
 * first calls RunSearch, whose result goes to the private constructor as a Search value. From then
 * on m_found owns the programs while the rows show their titles, so the way from a program to its
 * row is its title. Adding marks the programs whose rows are checked, then adds the marked ones;
 * it doesn't test the limit, so CheckProgramLimit has to be called before it.
 */
#include "CAddAppAutoCheckListBox.h"

#include <QMessageBox>
#include <atomic>
#include <chrono>
#include <future>

#include "AddProgramFromPath.h"
#include "AdultText.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CProcessingThread.h"
#include "CStartMenuApp.h"
#include "DeskStrings.h"
#include "DropQueuedMouseInput.h"
#include "SettingsFolders.h"
#include "StartMenuSearch.h"
#include "WaitCursor.h"
#include "XdgFolders.h"

namespace {

// How often the progress window is kept alive while the worker searches.
constexpr std::chrono::milliseconds kPollInterval(20);

}  // namespace

// The found programs, owned by the check list.
class CAddAppAutoCheckListBox::FoundList : public CDeskItemList {
 public:
  void Add(std::unique_ptr<CStartMenuApp> program) { m_items.push_back(std::move(program)); }
};

struct CAddAppAutoCheckListBox::Search {
  std::unique_ptr<FoundList> found;
  bool cancelled = false;
};

CAddAppAutoCheckListBox::CAddAppAutoCheckListBox(jv::CJoyvaleApp& app, QWidget* parent)
    : CAddAppAutoCheckListBox(app, RunSearch(), parent) {}

// The base class is initialised before m_found and gets the bare list pointer. Moving the
// unique_ptr afterwards changes the owner but not the list's address, so that pointer stays good.
CAddAppAutoCheckListBox::CAddAppAutoCheckListBox(jv::CJoyvaleApp& app, Search search,
                                                 QWidget* parent)
    : CJVShortcutCheckListBox(search.found.get(), std::make_unique<CStartMenuApp>(), parent),
      m_app(app),
      m_found(std::move(search.found)),
      m_cancelled(search.cancelled) {}

// Defined here because the header only declares FoundList, and unique_ptr needs the complete type
// to delete it.
CAddAppAutoCheckListBox::~CAddAppAutoCheckListBox() = default;

CAddAppAutoCheckListBox::Search CAddAppAutoCheckListBox::RunSearch() {
  const WaitCursor wait;
  jv::programs::StartMenuSearch search(jv::XdgFolders::applicationFolders(),
                                       jv::GetBaseListFolder());
  CProcessingThread* progress =
      StartProcessingThread(0, 1, AdultText(jv::IDS_SEARCHING_START_MENU), true, false);
  CProcessingDlg* dialog = progress->GetDialog();
  std::atomic<bool> cancel{false};
  std::atomic<int> total{-1};
  std::atomic<int> done{0};
  // The worker reports its progress through the atomics. The polling loop must not read Found()
  // meanwhile; the list is read only after worker.get() has returned.
  std::future<void> worker = std::async(std::launch::async, [&] {
    if (!search.Scan(cancel)) return;
    total = int(search.Found().size());
    search.DropUnsuitable(cancel, done);
  });
  bool rangeSet = false;
  while (worker.wait_for(kPollInterval) != std::future_status::ready) {
    // The amount of work is unknown during the scan, so the range is set once, when total turns
    // from -1 to the count found; 0 counts as known.
    if (!rangeSet && total >= 0) {
      dialog->SetRange(0, total);
      dialog->EnableProgress(true);
      rangeSet = true;
    }
    if (rangeSet) dialog->SetPosition(done);
    if (progress->IsCancelled()) cancel = true;
  }
  worker.get();
  // Clicks made during the search must not act on what shows next.
  DropQueuedMouseInput();
  progress->Finish();

  Search result{std::make_unique<FoundList>(), cancel};
  for (const jv::programs::FoundProgram& program : search.Found()) {
    result.found->Add(std::make_unique<CStartMenuApp>(program));
  }
  return result;
}

void CAddAppAutoCheckListBox::ApplyChecks() {
  AddCheckedItems();
}

CImage* CAddAppAutoCheckListBox::GetItemImage(const QString&, CJVShortcut* item) {
  auto* program = dynamic_cast<CStartMenuApp*>(item);
  return program ? program->GetListImage() : nullptr;
}

int CAddAppAutoCheckListBox::FoundCount() const {
  return m_found->GetCount();
}

CStartMenuApp* CAddAppAutoCheckListBox::FoundAt(int index) const {
  return static_cast<CStartMenuApp*>(m_found->GetAt(index));
}

int CAddAppAutoCheckListBox::FindRowByTitle(const QString& title) const {
  for (int row = 0; row < count(); ++row) {
    if (item(row)->text() == title) return row;
  }
  return -1;
}

int CAddAppAutoCheckListBox::MarkCheckedItems() {
  int marked = 0;
  for (int n = 0; n < FoundCount(); ++n) {
    CStartMenuApp* program = FoundAt(n);
    const int row = FindRowByTitle(QString::fromStdString(program->GetTitle()));
    // A title without a row gives -1, which must be skipped before IsRowChecked is asked.
    if (row < 0 || !IsRowChecked(row)) continue;
    program->Mark();
    ++marked;
  }
  return marked;
}

void CAddAppAutoCheckListBox::AddCheckedItems() {
  const WaitCursor wait;
  MarkCheckedItems();
  int marked = 0;
  // Counted from the marks, not from the result of MarkCheckedItems, because marks outlast a call
  // and the loop below adds every marked program: 2 marked earlier and since unchecked plus 3
  // checked now make 5.
  for (int n = 0; n < FoundCount(); ++n) marked += FoundAt(n)->IsMarked() ? 1 : 0;
  CProcessingThread* progress =
      StartProcessingThread(0, marked, AdultText(jv::IDS_ADDING_PROGRAMS), false, true);
  int added = 0;
  for (int n = 0; n < FoundCount(); ++n) {
    CStartMenuApp* program = FoundAt(n);
    if (!program->IsMarked()) continue;
    AddProgramFromPath(m_app, program->GetFullPath());
    progress->GetDialog()->SetPosition(++added);
  }
  progress->Finish();
}

int CAddAppAutoCheckListBox::CheckedCount() const {
  int checked = 0;
  for (int row = 0; row < count(); ++row) checked += IsRowChecked(row) ? 1 : 0;
  return checked;
}

// With 290 programs on the desks and 15 checked the total is 305 and the result 5; with 10 checked
// it is 300 and the result 0. Without a desk list only the checked rows count.
int CAddAppAutoCheckListBox::CountOverLimit() const {
  const CJVShortcutList* items = m_app.GetDeskItemList();
  const int total = CheckedCount() + (items ? items->CountApps() : 0);
  return std::max(0, total - kMaxPrograms);
}

bool CAddAppAutoCheckListBox::CheckProgramLimit(QWidget* parent) const {
  const int excess = CountOverLimit();
  if (excess == 0) return true;
  QMessageBox::warning(parent, AdultText(jv::IDS_PRODUCT_NAME),
                       AdultText(jv::IDS_TOO_MANY_PROGRAMS, std::to_string(excess)));
  return false;
}
