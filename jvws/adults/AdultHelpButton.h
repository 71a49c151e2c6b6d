// The "Aide" button of the adults' pages and dialogs.
#pragma once

class QPushButton;
class QWidget;

// A button that opens the program's help at `helpContext` (0: the contents); never the
// default button.
QPushButton* MakeAdultHelpButton(QWidget* parent, int helpContext);
