/*
 * Builds a help button its parent owns; the click handler holds its own copy of helpContext, which
 * outlives this call.
 */
#include "AdultHelpButton.h"

#include <QPushButton>

#include "ProgramHelp.h"

QPushButton* MakeAdultHelpButton(QWidget* parent, int helpContext) {
  auto* help = new QPushButton(QStringLiteral("Aide"), parent);
  help->setAutoDefault(false);
  QObject::connect(help, &QPushButton::clicked,
                   [helpContext] { jv::ShowProgramHelp(helpContext); });
  return help;
}
