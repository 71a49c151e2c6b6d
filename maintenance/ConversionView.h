// What the upgrade converter's steps show and ask: the progress window and the message boxes,
// behind an interface so that the steps run headless in tests.
#pragma once

#include <string>

namespace jv::maint {

class ConversionView {
 public:
  virtual ~ConversionView() = default;
  // The two lines under the picture ("Please wait..." and the current step).
  virtual void SetWaitText(const std::string& text) = 0;
  virtual void SetInfoText(const std::string& text) = 0;
  virtual void SetProgressRange(int maximum) = 0;
  virtual void StepProgress() = 0;
  // A message box with one OK button.
  virtual void Tell(const std::string& title, const std::string& text) = 0;
  // A Yes/No message box: true for Yes.
  virtual bool Ask(const std::string& title, const std::string& text) = 0;
};

}  // namespace jv::maint
