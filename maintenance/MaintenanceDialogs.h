// The maintenance programs' message boxes: the system's texts use '\r' for a line break.
#pragma once

#include <string>

class QWidget;

namespace jv::maint {

void ShowMessage(QWidget* owner, const std::string& title, const std::string& text);
bool AskYesNo(QWidget* owner, const std::string& title, const std::string& text);

}  // namespace jv::maint
