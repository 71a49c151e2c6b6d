// The help of the picture chooser and its importers (help context 16): its French text for
// the adults' help window, and the dialogs' OK, Annuler and Aide buttons.
#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QDialogButtonBox;

namespace jv::pictures {

inline constexpr int kPictureHelpContext = 16;

QString PictureHelpText();

// OK and Annuler end the dialog (its own accept and reject); Aide opens the help at the
// pictures' topic.
QDialogButtonBox* MakePictureButtons(QDialog* dialog, Qt::Orientation orientation);

}  // namespace jv::pictures
