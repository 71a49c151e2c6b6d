// The first version's mail, voice-mail and document records turned into the desk's current
// ones. A child's number is its 1-based place among the children present in the list (empty
// places do not count); a program's number likewise among the programs present.
#pragma once

#include <cstdint>

#include "FirstVersionArchives.h"
#include "MailStore.h"
#include "VMailStore.h"

namespace jv::firstversion {

// The child with that number, or null.
const CKid* KidByNumber(const Entries<CKid>& kids, unsigned number);

// Sender "Jv<number>", flag 1, the text, day and time, the sender's names (empty for a number
// no child has), picture resource "1799".
jv::mail::MailRecord ConvertMessage(const CEMailObject& message, const Entries<CKid>& kids);

// The common list's first entry with the message's id gives the sender "Jv<number>", the
// names, the id (kept in the time field) and the sound file name; without such an entry all
// texts are empty and the id 0. Picture resource "1799".
jv::vmail::VMailRecord ConvertVoiceMessage(const CVMailMsg& message,
                                           const Entries<CVMailObject>& common,
                                           const Entries<CKid>& kids);

// Program key "App<number>" of the first program present whose program file is the
// document's (ignoring case), empty when none is; path = folder + document file name.
CAppDoc ConvertDocument(const CDoc& document, const Entries<CApp>& programs);

}  // namespace jv::firstversion
