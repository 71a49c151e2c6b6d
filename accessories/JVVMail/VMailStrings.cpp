/*
 * Keeps the library's French texts and one settings key by id under kVMailModule, and looks them
 * up there; an id that isn't found gives an empty string.
 */
#include "VMailStrings.h"

#include "StringTable.h"

namespace jv::vmail {

namespace {

const StringEntry kVMailStrings[] = {
    {IDS_DELETE_HEARD, "Veux-tu supprimer les messages écoutés ?"},
    {IDS_RECORD_TITLE, "Enregistrer un message vocal"},
    {IDS_RECORD_TITLE_FOR, "Enregistrer un message vocal pour\n"},
    {IDS_VMAIL_COUNT_KEY, "VMailMessageCount"},
};

}  // namespace

JV_STRING_TABLE(kVMailModule, kVMailStrings);

QString VMailString(VMailStringId id) {
  return QString::fromStdString(StringTable::lookupIn(kVMailModule, id).value_or(std::string()));
}

}  // namespace jv::vmail
