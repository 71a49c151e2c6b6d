/*
 * Tests submitted text against the stored password; acceptance leaves the failure count alone, and
 * every refusal from the third on gives kEnded.
 */
#include "AdultPassCheck.h"

#include "StoredPassword.h"

AdultPassCheck::Result AdultPassCheck::Check(const QString& typed) {
  if (jv::CheckStoredPassword(typed.toStdString().c_str(), stored_.c_str())) {
    return Result::kAccepted;
  }
  ++failures_;
  return failures_ >= kRefusalsAllowed ? Result::kEnded : Result::kRefused;
}
