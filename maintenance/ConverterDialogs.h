// What the first-version converter shows: its three dialogs and its message boxes, behind an
// interface so that its flow runs headless in tests.
#pragma once

#include <string>

namespace jv::maint {

class FirstVersionConversion;
class StartupOptions;

class ConverterDialogs {
 public:
  virtual ~ConverterDialogs() = default;
  // The start-up options dialog; its OK applies the chosen option through `options` and
  // shows the message that this gives.
  virtual void ShowStartupOptions(StartupOptions& options) = 0;
  // The found-copy dialog: 0 adds the first version's children and programs, 1 does not.
  virtual int ShowFoundCopy() = 0;
  // The conversion dialog: it runs `conversion` once shown, then closes.
  virtual void RunConversion(FirstVersionConversion& conversion) = 0;
  // A message box with one OK button.
  virtual void Tell(const std::string& text) = 0;
  // A Yes/No message box: true for Yes.
  virtual bool Ask(const std::string& text) = 0;
};

}  // namespace jv::maint
