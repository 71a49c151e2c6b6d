// Until the calendar window is built, a click gives the desk back at once.
#include <QCoreApplication>

#include "AccessoryMessages.h"
#include "CCalendar.h"
#include "MessageEvent.h"

QWidget* CreateCalendarWindow(CCalendar* owner) {
  if (QWidget* desk = owner->GetParentDeskWin()) {
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    QCoreApplication::sendEvent(desk, &closed);
  }
  return nullptr;
}
