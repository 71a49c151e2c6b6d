/*
 * Answers program items' start-up questions from the main window. Queries go through its
 * application object, failures are posted to it as events, and messages go through its services.
 * The host keeps just a reference, so the main window must outlive it.
 */
#include "DeskLaunchHost.h"

#include "CApp.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CMainWind.h"
#include "DeskMessages.h"
#include "DeskServices.h"
#include "DeskStrings.h"

bool DeskLaunchHost::IsRelaxedLaunching() const {
  return main_.App().IsRelaxedLaunching();
}

// With no child selected the result is empty, not a child with blank values.
std::optional<ProgramLaunchHost::Child> DeskLaunchHost::SelectedChild() const {
  const CKid* kid = main_.App().GetSelectedKid();
  if (!kid) return std::nullopt;
  Child child;
  child.info.firstName = kid->m_firstName;
  child.info.lastName = kid->m_lastName;
  // Only 1 turns scanning on, while any nonzero m_multiApp counts: a stored 2 gives false here and
  // true there.
  child.info.scanningEnabled = kid->m_scanningEnabled == 1;
  child.info.autoScan = kid->m_autoScan;
  child.info.scanSpeed = kid->m_scanSpeed;
  child.multiApp = kid->m_multiApp != 0;
  return child;
}

void DeskLaunchHost::PostLaunchFailed(CApp* item) {
  // postEvent takes ownership of the event, so it must be on the heap.
  QCoreApplication::postEvent(&main_,
                              new LaunchFailedEvent(QString::fromStdString(item->GetTitle())));
}

void DeskLaunchHost::ShowInsertDisc(bool adult) {
  if (adult) {
    main_.Services().Warning(&main_, QString::fromStdString(jv::DeskString(jv::IDS_INSERT_DISC)));
  } else {
    ShowChildMessage(jv::IDS_INSERT_DISC);
  }
}

void DeskLaunchHost::ShowChildMessage(unsigned messageId) {
  main_.Services().ArtMessageBox(&main_, messageId, kArtButtonOk, kNoArtButton);
}
