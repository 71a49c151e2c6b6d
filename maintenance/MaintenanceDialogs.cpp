#include "MaintenanceDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace jv::maint {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text).replace('\r', '\n');
}

// An empty title is the application's, as the platform's message boxes show it.
QString Title(const std::string& title) {
  return title.empty() ? QApplication::applicationName() : QString::fromStdString(title);
}

}  // namespace

void ShowMessage(QWidget* owner, const std::string& title, const std::string& text) {
  QMessageBox::information(owner, Title(title), Text(text));
}

bool AskYesNo(QWidget* owner, const std::string& title, const std::string& text) {
  return QMessageBox::question(owner, Title(title), Text(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace jv::maint
