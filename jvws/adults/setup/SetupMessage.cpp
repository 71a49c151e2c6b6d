/*
 * Turns a string id and an optional argument into text and shows it in a modal box, or passes it
 * to the hook if one is set.
 */
#include "SetupMessage.h"

#include "AdultText.h"
#include "DeskStrings.h"

namespace jv::adults {
namespace {

SetupMessageHook& Hook() {
  static SetupMessageHook hook;
  return hook;
}

}  // namespace

void ShowSetupMessage(QWidget* parent, uint32_t id, QMessageBox::Icon icon,
                      const std::string& argument) {
  const std::string text = argument.empty() ? DeskString(id) : DeskString(id, argument);
  // Tested here as well as in ShowSetupText, which knows no id and would give the hook 0.
  if (Hook()) {
    Hook()(id, text);
    return;
  }
  ShowSetupText(parent, text, icon);
}

void ShowSetupText(QWidget* parent, const std::string& text, QMessageBox::Icon icon) {
  if (Hook()) {
    Hook()(0, text);
    return;
  }
  QMessageBox box(icon, AdultText(IDS_PRODUCT_NAME), QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  box.exec();
}

SetupMessageHook SetSetupMessageHook(SetupMessageHook hook) {
  SetupMessageHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace jv::adults
