/*
 * Records one voice message and hands a copy to each chosen child. A child is chosen either by
 * activating a tile, which sends at once, or by selecting several tiles and pressing OK; both ways
 * end in Send. Send reserves a file in the children folder, records into it and calls Deliver,
 * which copies it per recipient and enters it in that child's store. Tiles and m_recipientNames
 * are matched by index, so both must keep the same order. The grid reports back through events,
 * which also switch the OK button on and off.
 */
#include "CVMailSendPane.h"

#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <ctime>

#include "CImageButton.h"
#include "CKidGridWnd.h"
#include "CMailGridWnd.h"
#include "CPhone.h"
#include "CVMailWnd.h"
#include "GridMessages.h"
#include "KidPicture.h"
#include "MailButton.h"
#include "MailNames.h"
#include "MailRecipients.h"
#include "MessageFiles.h"
#include "RecipientIcons.h"
#include "SettingsFolders.h"
#include "VMailStore.h"
#include "VMailStrings.h"

namespace {

constexpr unsigned kPanePicture = 2200;
constexpr unsigned kCallerPicture = 2210;
constexpr QPoint kCallerCorner(48, 63);
constexpr QRect kGridRect(26, 135, 189, 232);
const QColor kGridBackground(59, 81, 132);

const MailButtonSpec kButtons[] = {
    {CVMailSendPane::kOkId, "OK", 2050, 2051, 2052, {107, 372}},
    {CVMailSendPane::kDownId, "Down Arrow", 2520, 2521, 2522, {220, 333}},
    {CVMailSendPane::kUpId, "up Arrow", 2510, 2511, 2512, {220, 136}},
};

}  // namespace

CVMailSendPane::CVMailSendPane(CVMailWnd* window) : QWidget(window), m_window(window) {
  setObjectName(QStringLiteral("Send VMail Window"));
  CPhone* phone = window->Accessory();
  const int scale = window->Scale();
  const jv::ResourceModule library = phone->GetDLLHandle();
  m_panePicture = MailPicture(kPanePicture, library);
  m_callerPicture = MailPicture(kCallerPicture, library);
  m_children = jv::mail::BuildKidFolderList();
  m_recipientNames = jv::mail::GetMailRecipients(m_children, jv::mail::kVoiceMailId);
  jv::mail::BuildRecipientIcons(m_recipientNames, &m_recipientTiles, scale, phone->GetLogFont());
  // Only a stored 1 turns on sending to several children; a missing setting reads as -1 and leaves
  // the style at 0, where a tile is activated rather than selected.
  m_multipleSend = jv::mail::ReadAccessorySetting(window->Child(), jv::mail::kVoiceMailSection,
                                                  "MultipleSend", -1) == 1;
  const unsigned style = m_multipleSend ? GS_SELECTONCLICK | GS_MULTISELECT | GS_CLICKTOGGLES : 0;
  m_grid = new CMailGridWnd(&m_recipientTiles, 2, 2, scale, phone->GetLogFont(), style);
  m_grid->CreateGridWindow(QBrush(kGridBackground), this);
  m_grid->setGeometry(QRect(kGridRect.topLeft() * scale, kGridRect.size() * scale));
  m_grid->show();
  for (const MailButtonSpec& spec : kButtons) {
    CImageButton* button = MakeMailButton(this, spec, library, scale);
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
    PlaceMailButton(button, spec, scale);
  }
  // OK only serves to send to the children chosen on the grid.
  Button(kOkId)->setVisible(m_multipleSend);
  // OK stays off until a WM_GRIDSELCHANGE event reports a selection that is not empty.
  Button(kOkId)->setEnabled(false);
  // Paging is set last because it needs both the grid and the arrow buttons.
  EnablePaging();
}

// The grid holds a pointer to m_recipientTiles. Left to the QWidget destructor it would be deleted
// only after the members are gone, so it is deleted here, before the tiles.
CVMailSendPane::~CVMailSendPane() {
  delete m_grid;
  jv::mail::DeleteItems(&m_recipientTiles);
}

CImageButton* CVMailSendPane::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

// The visible count is refreshed first, since the two page queries are asked right after it; each
// arrow is then enabled only if there is a page in its direction.
void CVMailSendPane::EnablePaging() {
  m_grid->UpdateVisibleCount();
  Button(kUpId)->setEnabled(m_grid->HasEarlierPage());
  Button(kDownId)->setEnabled(m_grid->HasLaterPage());
}

void CVMailSendPane::OnCommand(int id) {
  switch (id) {
    case kUpId:
      m_grid->ScrollPrevious();
      EnablePaging();
      break;
    case kDownId:
      m_grid->ScrollNext();
      EnablePaging();
      break;
    case kOkId: {
      QStringList chosen;
      // The names are copied into a list of their own, so Send can clear the grid's selection
      // without losing them.
      for (int i = 0; i < m_recipientNames.size(); ++i) {
        if (m_grid->IsItemSelected(i)) chosen.append(m_recipientNames[i]);
      }
      Send(chosen);
      break;
    }
    default:
      break;
  }
}

void CVMailSendPane::Send(const QStringList& recipients) {
  if (recipients.isEmpty()) return;
  if (m_multipleSend) {
    Button(kOkId)->setEnabled(false);
    m_grid->ClearSelection(true);
  }
  CPhone* phone = m_window->Accessory();
  // The handset goes down however the call ends.
  const auto hangUp = qScopeGuard([phone] { phone->Play(CPhone::kHandsetDown, nullptr); });
  // Only a call to one child rings and plays a greeting; with several there is no single greeting
  // to play, and recording starts directly.
  if (recipients.size() == 1) {
    phone->Play(CPhone::kHandsetUp | CPhone::kRing, nullptr);
    phone->Play(CPhone::kGreeting, &recipients.front());
  }
  const QString folder = QString::fromStdString(jv::GetChildrenFolder());
  // The name comes back with an empty file already created under it, which keeps it taken while
  // the child records.
  const QString name =
      jv::vmail::MakeMessageFileName(folder, QStringLiteral("MSG"), QStringLiteral("WAV"));
  if (name.isEmpty()) return;
  const QString recording = folder + name;
  // The reserved file is only a working copy. The guard removes it on each way out, whether the
  // recording was cancelled or delivered, and Deliver has made its copies by then.
  const auto removeRecording = qScopeGuard([&recording] { QFile::remove(recording); });
  const QString title = recipients.size() == 1
                            ? jv::vmail::VMailString(jv::vmail::IDS_RECORD_TITLE_FOR) +
                                  jv::mail::GetFirstName(recipients.front()) + u' ' +
                                  jv::mail::GetLastName(recipients.front())
                            : jv::vmail::VMailString(jv::vmail::IDS_RECORD_TITLE);
  // The dialog gets a pointer to a copy, so nothing it changes reaches the telephone's own font.
  LOGFONTA font = *phone->GetLogFont();
  const bool saved =
      phone->Sound().RecordWithDialog(this, "", recording.toStdString().c_str(), m_window->Scale(),
                                      &font, kSavePictures, title.toStdString().c_str());
  phone->Play(CPhone::kHandsetDown, nullptr);
  if (saved) Deliver(recipients, recording, name);
}

// Shares one record among the recipients: sender, picture and time are filled in once, and only
// the file name changes per child. A recipient that fails is passed over and the others still get
// the message.
void CVMailSendPane::Deliver(const QStringList& recipients, const QString& recording,
                             const QString& name) {
  const QString child = m_window->Child();
  jv::vmail::VMailRecord message;
  message.picture = jv::mail::KidPicturePath(child);
  message.sender = child;
  message.firstName = jv::mail::GetFirstName(child);
  message.lastName = jv::mail::GetLastName(child);
  message.time = static_cast<uint32_t>(std::time(nullptr));
  for (const QString& recipient : recipients) {
    // The name becomes part of a path, so it must be a plain folder name. A "State" of 0 turns the
    // child's voice mail off; a missing setting counts as 1, that is on.
    if (!jv::mail::IsPlainFolderName(recipient) ||
        jv::mail::ReadAccessorySetting(recipient, jv::mail::kVoiceMailSection, "State", 1) == 0) {
      continue;
    }
    const QString folder = QString::fromStdString(jv::GetChildrenFolder()) + recipient;
    // The copy may land under another number when the recipient already has a file of that name,
    // so the record takes the name returned and not `name`.
    message.file = jv::vmail::CopyMessageFile(recording, folder, name);
    if (message.file.isEmpty()) continue;
    if (!jv::vmail::DeliverVMail(recipient, message)) {
      // A store that cannot take the message leaves no file nobody would hear.
      QFile::remove(folder + u'/' + message.file);
      continue;
    }
    // A message to oneself changes the list that the player pane already holds in memory.
    if (recipient == child) m_window->ReloadPlayer();
  }
}

void CVMailSendPane::Finish() {
  m_grid->ClearSelection(false);
}

bool CVMailSendPane::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    const auto* grid = static_cast<GridMessageEvent*>(event);
    const int index = int(grid->wParam());
    // The index comes from an event, so it is checked against the names before use.
    if (grid->grid() && index >= 0 && index < m_recipientNames.size()) {
      Send({m_recipientNames[index]});
      m_grid->ClearSelection(false);
    }
    return true;
  }
  if (type == jv::MessageEvent::privateType(WM_GRIDSELCHANGE)) {
    // wParam is used here only as zero or not zero: nothing selected, or something.
    Button(kOkId)->setEnabled(static_cast<GridMessageEvent*>(event)->wParam() != 0);
    return true;
  }
  if (type == jv::MessageEvent::privateType(WM_GRIDDBLCLK)) {
    OnCommand(kOkId);
    return true;
  }
  return QWidget::event(event);
}

void CVMailSendPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int scale = m_window->Scale();
  painter.drawImage(QRect(QPoint(0, 0), m_panePicture.size() * scale), m_panePicture);
  painter.drawImage(QRect(kCallerCorner * scale, m_callerPicture.size() * scale), m_callerPicture);
}
