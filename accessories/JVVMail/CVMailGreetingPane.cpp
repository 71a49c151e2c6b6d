/*
 * Lets a child hear and record the greeting for callers, on a painted background with two buttons.
 * The constructor loads the pictures and ties each button's click to OnCommand with its id.
 * OnCommand works out at every click whether the child's own recording is in use, then records or
 * plays through the phone's CSound. A saved recording switches on the setting that
 * CPhone::HasCustomGreeting looks up.
 */
#include "CVMailGreetingPane.h"

#include <QFileInfo>
#include <QPainter>

#include "CImage.h"
#include "CImageButton.h"
#include "CPhone.h"
#include "CVMailWnd.h"
#include "IniSettings.h"
#include "KidPicture.h"
#include "MailButton.h"
#include "MailRecipients.h"
#include "SettingsFolders.h"
#include "VMailStrings.h"

namespace {

constexpr unsigned kBackground = 2000;
constexpr unsigned kCaller = 2010;
// Both corners are in unscaled picture pixels; paintEvent multiplies them by the window's scale.
constexpr QPoint kCallerCorner(48, 63);
constexpr QPoint kChildCorner(120, 136);

// The constructor makes a button for each row, but a new row also needs its own branch in
// OnCommand.
const MailButtonSpec kButtons[] = {
    {CVMailGreetingPane::kRecordId, "RecordButton", 2040, 2041, 2042, {60, 205}},
    {CVMailGreetingPane::kReplayId, "ReplayButton", 2030, 2031, 2032, {175, 205}},
};

}  // namespace

CVMailGreetingPane::CVMailGreetingPane(CVMailWnd* window) : QWidget(window), m_window(window) {
  setObjectName(QStringLiteral("Record Greeting Window"));
  const jv::ResourceModule library = window->Accessory()->GetDLLHandle();
  m_background = MailPicture(kBackground, library);
  m_caller = MailPicture(kCaller, library);
  CImage picture;
  jv::mail::LoadKidPicture(window->Child(), &picture);
  // Without a loaded picture m_childPicture stays null and paintEvent leaves it out.
  if (picture.IsLoaded()) m_childPicture = picture.Bitmap().convertToFormat(QImage::Format_RGB32);
  for (const MailButtonSpec& spec : kButtons) {
    CImageButton* button = MakeMailButton(this, spec, library, window->Scale());
    // The id is copied into the lambda, which outlives this loop's spec reference.
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
    PlaceMailButton(button, spec, window->Scale());
  }
}

CVMailGreetingPane::~CVMailGreetingPane() = default;

CImageButton* CVMailGreetingPane::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CVMailGreetingPane::OnCommand(int id) {
  CPhone* phone = m_window->Accessory();
  const QString path = CPhone::GreetingPath(m_window->Child());
  if (path.isEmpty()) return;
  // Both must hold. If the setting is on but the file is gone, replay falls back to the standard
  // greeting and the recorder opens without a source.
  const bool recorded = CPhone::HasCustomGreeting(m_window->Child()) && QFileInfo(path).isFile();
  if (id == kRecordId) {
    // A copy, because the dialog gets a pointer it could write through, and the phone's own font
    // should stay as it is.
    LOGFONTA font = *phone->GetLogFont();
    const std::string target = path.toStdString();
    const bool saved = phone->Sound().RecordWithDialog(
        this, recorded ? target.c_str() : "", target.c_str(), m_window->Scale(), &font,
        kSavePictures, jv::vmail::VMailString(jv::vmail::IDS_RECORD_TITLE).toStdString().c_str());
    // After a cancel or a failure the settings stay untouched, so the greeting in use before
    // remains in use.
    if (saved) {
      const std::string kidIni = jv::GetKidIniPath(m_window->Child().toStdString(), true);
      // The same key goes into two sections; this first one is the section HasCustomGreeting
      // reads.
      jv::WriteIniInt(jv::mail::kVoiceMailSection, CPhone::kCustomGreetingKey, 1, kidIni);
      jv::WriteIniInt(jv::GetKidIniSection(), CPhone::kCustomGreetingKey, 1, kidIni);
    }
  } else if (id == kReplayId) {
    if (recorded) {
      phone->Sound().PlayFile(path.toStdString(), false, nullptr);
    } else {
      phone->Sound().PlayWaveUntilClick(CPhone::kStandardGreeting, phone->GetDLLHandle(), this);
    }
  }
}

void CVMailGreetingPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int scale = m_window->Scale();
  painter.drawImage(QRect(QPoint(0, 0), m_background.size() * scale), m_background);
  painter.drawImage(QRect(kCallerCorner * scale, m_caller.size() * scale), m_caller);
  if (!m_childPicture.isNull()) {
    // The target is always 48 × 48 times the scale, whatever size the picture has: at scale 2, 96
    // × 96 at (240, 272).
    painter.drawImage(QRect(kChildCorner * scale, QSize(48, 48) * scale), m_childPicture);
  }
}
