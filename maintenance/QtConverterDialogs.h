// The first-version converter's dialogs and message boxes on the screen.
#pragma once

#include "ConverterDialogs.h"

namespace jv::maint {

class QtConverterDialogs : public ConverterDialogs {
 public:
  void ShowStartupOptions(StartupOptions& options) override;
  int ShowFoundCopy() override;
  void RunConversion(FirstVersionConversion& conversion) override;
  void Tell(const std::string& text) override;
  bool Ask(const std::string& text) override;
};

}  // namespace jv::maint
