// Drive autorun switched off through the user's Explorer policy "NoDriveTypeAutoRun" (one bit
// per drive type) while the desk runs, and the user's value put back afterwards. The product
// key's "AutoRunState" is 1 while ours is in force and "OriginalAutoRunValue" keeps the
// user's 4 bytes. The desk uses it only on the Windows 9x family.
#pragma once

namespace jv {

class AutoRunPolicy {
 public:
  // Saves the user's value the first time and sets every bit; "AutoRunState" becomes 1 also
  // when the user has no value. False when the product key is missing or "AutoRunState" cannot
  // be written.
  static bool suppress();
  // Writes the saved value back and forgets it; "AutoRunState" becomes 0, also when nothing
  // was saved. False when the product key is missing or a step that ran failed.
  static bool reset();
};

}  // namespace jv
