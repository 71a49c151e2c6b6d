// The adults' section on the test X server over the desk's screens, with the desk palette:
// the fixture of the tests that stay within the section.
#pragma once

#include <memory>

#include "AdultSectionDriver.h"
#include "CDDB.h"
#include "CImage.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"

namespace jv::test {

class AdultSectionX11Fixture : public AdultSectionDriver<DeskScreensTest> {
 protected:
  AdultSectionX11Fixture() {
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~AdultSectionX11Fixture() override {
    main_.reset();
    CDDB::SetStaticPalette(nullptr);
  }

  std::unique_ptr<Palette> palette_;
};

}  // namespace jv::test
