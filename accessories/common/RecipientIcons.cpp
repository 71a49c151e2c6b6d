/*
 * Turns children's names into display tiles, each built with its own newly allocated picture, and
 * frees such tiles again through the raw pointers the list holds.
 */
#include "RecipientIcons.h"

#include "CImage.h"
#include "CRecipientIcon.h"
#include "KidPicture.h"
#include "MailNames.h"

namespace jv::mail {

void BuildRecipientIcons(const QStringList& names, CObList* out, int scale, const LOGFONTA* font) {
  for (const QString& name : names) {
    auto picture = new CImage();
    LoadKidPicture(name, picture);
    out->append(new CRecipientIcon(picture, scale, font, GetFirstName(name), GetLastName(name)));
  }
}

void DeleteItems(CObList* items) {
  qDeleteAll(*items);
  items->clear();
}

}  // namespace jv::mail
