/*
 * Carries text and reports from launcher threads to the GUI thread. A post copies its data into a
 * queued call, which returns at once and runs later in the event loop of the dispatcher's thread.
 * The receiver or shower is looked up when the call runs, so one set or emptied in the meantime
 * already counts.
 */
#include "CLaunchDispatcher.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "DeskStrings.h"

CLaunchDispatcher* CLaunchDispatcher::Instance() {
  static CLaunchDispatcher* dispatcher = new CLaunchDispatcher();
  return dispatcher;
}

CLaunchDispatcher::CLaunchDispatcher() {
  // Queued calls run in the thread an object lives in, and the first use may come from a launcher
  // thread.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    moveToThread(application->thread());
  }
  m_shower = [](const std::string& text) {
    QMessageBox box(QMessageBox::Warning,
                    QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  };
}

void CLaunchDispatcher::SetReceiver(Receiver receiver) {
  m_receiver = std::move(receiver);
}

void CLaunchDispatcher::SetMessageShower(MessageShower shower) {
  m_shower = std::move(shower);
}

void CLaunchDispatcher::Post(const LaunchReport& report) {
  QMetaObject::invokeMethod(
      this,
      [this, report] {
        if (m_receiver) m_receiver(report);
      },
      Qt::QueuedConnection);
}

void CLaunchDispatcher::PostMessage(const std::string& text) {
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        if (m_shower) m_shower(text);
      },
      Qt::QueuedConnection);
}
