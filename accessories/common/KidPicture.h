// A child's picture as the mail shows it: the child's own KidIcon.bmp, else the icon editor's
// default child picture, else an empty picture.
#pragma once

#include <QString>

class CImage;

namespace jv::mail {

// <children folder><child>/KidIcon.bmp; empty for a name that is not a plain folder name.
QString KidPicturePath(const QString& child);
// Loads the child's picture into `picture` (left empty when neither source gives one).
void LoadKidPicture(const QString& child, CImage* picture);

}  // namespace jv::mail
