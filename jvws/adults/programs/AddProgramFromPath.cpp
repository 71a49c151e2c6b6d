#include "AddProgramFromPath.h"

#include <exception>
#include <memory>

#include "CAdultAppsPage.h"
#include "CApp.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "SystemFolders.h"

bool AddProgramFromPath(jv::CJoyvaleApp& app, const std::string& path) {
  const int flags = ClassifyFileForDesk(path);
  if (flags != 0 && !ConfirmFileForDesk(flags, ProgramShownName(path))) return false;
  try {
    // The list first: making it makes the base list folder the new files go into.
    CJVShortcutList* items = app.GetDeskItemList();
    if (items == nullptr) return false;
    auto program = std::make_unique<CApp>();
    if (!program->InitFromPath(jv::ExpandSystemRoot(path), false, true)) return false;
    CApp* added = program.get();
    items->Append(std::move(program));
    added->WriteOrder();  // the rest was written as it was made
    if (CAdultAppsPage* page = CAdultAppsPage::Current()) page->AddAppItem(*added);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
