// The programs page's way of adding programs: the instructions (unless the adults asked not
// to see them), the choice of search, then the Start-menu search dialog or the program file
// dialog.
#pragma once

class QWidget;
namespace jv {
class CJoyvaleApp;
}

// True when programs were added.
bool AddProgramsInteractively(jv::CJoyvaleApp& app, QWidget* parent);
