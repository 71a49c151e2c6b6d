// The buttons of the picture chooser and its importers: OK, Annuler and Aide (help context
// 16, whose page is the help folder's images.htm).
#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QDialogButtonBox;

namespace jv::pictures {

// OK and Annuler end the dialog (its own accept and reject); Aide opens the help at the
// pictures' topic.
QDialogButtonBox* MakePictureButtons(QDialog* dialog, Qt::Orientation orientation);

}  // namespace jv::pictures
