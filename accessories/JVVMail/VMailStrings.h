// The voice-mail library's own texts, read from its table (the desk's has no such ids).
#pragma once

#include <QString>
#include <cstdint>

namespace jv::vmail {

inline constexpr const char* kVMailModule = "JVVMail";

enum VMailStringId : uint32_t {
  IDS_DELETE_HEARD = 59500,      // the question of Stop after listening
  IDS_RECORD_TITLE = 59502,      // the recording dialog's title
  IDS_RECORD_TITLE_FOR = 59503,  // the same for one child, whose name follows the line break
  IDS_VMAIL_COUNT_KEY = 59504,   // the kid.ini key of the message count
};

QString VMailString(VMailStringId id);

}  // namespace jv::vmail
