// The messages of the preferences and the setup wizard: a string of the desk's table in a
// message box titled with the product name. Tests put a recorder in the box's place.
#pragma once

#include <QMessageBox>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace jv::adults {

using SetupMessageHook = std::function<void(uint32_t id, const std::string& text)>;

// Shows string `id`, its "%1" replaced by `argument`, over `parent`.
void ShowSetupMessage(QWidget* parent, uint32_t id, QMessageBox::Icon icon,
                      const std::string& argument = {});
// A text of no number (id 0 for the hook).
void ShowSetupText(QWidget* parent, const std::string& text, QMessageBox::Icon icon);
// Replaces the message box by `hook` (empty: the box again); returns the hook it replaces.
SetupMessageHook SetSetupMessageHook(SetupMessageHook hook);

}  // namespace jv::adults
