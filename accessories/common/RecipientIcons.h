// The recipient tiles of a list of children.
#pragma once

#include <QStringList>

#include "CObList.h"
#include "LOGFONTA.h"

namespace jv::mail {

// Appends one CRecipientIcon per name, in list order; the caller owns them.
void BuildRecipientIcons(const QStringList& names, CObList* out, int scale, const LOGFONTA* font);
// Deletes the items of a list and empties it.
void DeleteItems(CObList* items);

}  // namespace jv::mail
