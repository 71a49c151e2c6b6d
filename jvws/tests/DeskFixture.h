// Fixture of the desk's start-up, secure-mode and shutdown tests: a fresh data root, a fake
// platform whose program lives in <root>/JVC, and the exception reports collected instead of
// shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "DeskStrings.h"
#include "FakeDeskPlatform.h"
#include "Settings.h"
#include "TestRoot.h"

namespace jv::test {

class DeskFixture : public ::testing::Test {
 protected:
  DeskFixture() {
    platform_.programPath = (root_.root() / "JVC" / "Joyvale").string();
    previousReporter_ = Application::setExceptionReporter(
        [this](const QString& text) { reports_.push_back(text.toStdString()); });
  }
  ~DeskFixture() override { Application::setExceptionReporter(previousReporter_); }

  static void SetGeneral(uint32_t nameId, const std::string& value) {
    ASSERT_EQ(WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(nameId), value), 0);
  }
  static std::optional<std::string> General(uint32_t nameId) {
    std::string value;
    if (ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(nameId), &value, "") != 0) {
      return std::nullopt;
    }
    return value;
  }

  TestRoot root_;
  FakeDeskPlatform platform_;
  std::vector<std::string> reports_;

 private:
  Application::ExceptionReporter previousReporter_;
};

}  // namespace jv::test
