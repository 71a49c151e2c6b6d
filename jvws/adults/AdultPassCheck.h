// The adults' gate without its window: whether the typed text may be submitted, and the test
// of a submitted text against the stored password, three refusals ending the gate.
#pragma once

#include <QString>
#include <string>

class AdultPassCheck {
 public:
  enum class Result { kAccepted, kRefused, kEnded };
  // The gate's edit holds at most this many characters.
  static constexpr int kMaxTyped = 16;

  // `stored`: the stored form of the adults' password.
  explicit AdultPassCheck(std::string stored) : stored_(std::move(stored)) {}

  // The gate's buttons are on exactly when something is typed.
  static bool CanSubmit(const QString& typed) { return !typed.isEmpty(); }
  // Accepted in any letter case; the third refusal ends the gate.
  Result Check(const QString& typed);
  int Failures() const { return failures_; }

 private:
  static constexpr int kRefusalsAllowed = 3;

  std::string stored_;
  int failures_ = 0;
};
