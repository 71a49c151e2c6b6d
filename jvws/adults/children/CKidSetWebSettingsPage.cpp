/*
 * Edits the daily web limit, which the child holds in seconds and the page shows in minutes;
 * LoadFromKid and SaveToKid convert between them. The spin box accepts typed values out of range
 * and SaveToKid does not check them, so Validate has to run before a save. m_loading keeps the
 * filling of the controls from being reported as a change.
 */
#include "CKidSetWebSettingsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "AdultText.h"
#include "CKid.h"
#include "DeskStrings.h"

namespace {

// The minutes: any number of up to three digits may be typed (the page refuses those out of
// range when it is left), while the arrows keep within the range.
class MinutesSpinBox : public QSpinBox {
 public:
  explicit MinutesSpinBox(QWidget* parent) : QSpinBox(parent) { setRange(0, 999); }
  void stepBy(int steps) override {
    // The result is clamped, not just the step: from a typed 999 one step down gives 180, and from
    // 0 one step up gives 5.
    setValue(std::clamp(value() + steps, CKidSetWebSettingsPage::kMinMinutes,
                        CKidSetWebSettingsPage::kMaxMinutes));
  }

 protected:
  // Beyond a limit only the arrow leading back is enabled: at 200 down works and up does not.
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (value() > CKidSetWebSettingsPage::kMinMinutes) enabled |= StepDownEnabled;
    if (value() < CKidSetWebSettingsPage::kMaxMinutes) enabled |= StepUpEnabled;
    return enabled;
  }
};

}  // namespace

CKidSetWebSettingsPage::CKidSetWebSettingsPage(CKidSettingsWin* sheet)
    : CKidSetBasePage(kHelpContext, sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading());
  layout->addWidget(new QLabel(
      QStringLiteral("Vous pouvez limiter le temps que l'enfant passe chaque jour sur Internet."),
      this));
  m_limit =
      new QCheckBox(QStringLiteral("&Limiter le temps d'accès quotidien à Internet à :"), this);
  m_minutes = new MinutesSpinBox(this);
  auto* row = new QHBoxLayout;
  row->addWidget(m_limit);
  row->addWidget(m_minutes);
  row->addWidget(new QLabel(QStringLiteral("minutes"), this));
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);

  connect(m_limit, &QCheckBox::toggled, this, [this](bool on) {
    m_minutes->setEnabled(on);
    if (!m_loading) emit modified();
  });
  connect(m_minutes, &QSpinBox::valueChanged, this, [this] {
    if (!m_loading) emit modified();
  });
}

void CKidSetWebSettingsPage::LoadFromKid(const CKid& kid) {
  m_loading = true;
  m_limit->setChecked(kid.m_limitWebTime != 0);
  m_minutes->setEnabled(kid.m_limitWebTime != 0);
  // The division drops odd seconds and the clamp does the rest: 3599 seconds show as 59 minutes,
  // 100 seconds give 1 and show as 5.
  m_minutes->setValue(std::clamp(kid.m_dailyWebTime / 60, kMinMinutes, kMaxMinutes));
  m_loading = false;
}

void CKidSetWebSettingsPage::SaveToKid(CKid& kid) const {
  kid.m_limitWebTime = m_limit->isChecked() ? 1 : 0;
  // The minutes are saved with the limit off too, so the number is there when the limit is turned
  // on again.
  kid.m_dailyWebTime = m_minutes->value() * 60;
}

bool CKidSetWebSettingsPage::Validate() {
  // Takes in text still being typed, so that value() matches what is on the screen.
  m_minutes->interpretText();
  if (!m_limit->isChecked()) return true;
  const int minutes = m_minutes->value();
  if (minutes >= kMinMinutes && minutes <= kMaxMinutes) return true;
  QMessageBox::critical(this, AdultText(jv::IDS_PRODUCT_NAME),
                        AdultText(jv::IDS_WEB_MINUTES_RANGE));
  m_minutes->setFocus();
  m_minutes->selectAll();
  return false;
}
