/*
 * Keeps a child's greeting in step with four buttons while putting off changes to the child's own
 * welcome.wav until the save. MakeGroup must run before Load, which sets the buttons, and Load
 * before any button is used, since the handlers work on the child it remembers. Clear, Import and
 * Record change m_path, the page-file flag and the child's record, then emit modified. Settle then
 * brings the files into line after a save, while Drop undoes the record's changes and deletes a
 * recording not yet saved.
 */
#include "WelcomeSound.h"

#include <stdlib.h>
#include <unistd.h>

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

#include "AdultText.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CMyOpenDialog.h"
#include "CSound.h"
#include "DeskStrings.h"
#include "FileOperations.h"
#include "LOGFONTA.h"
#include "ProgramHelp.h"
#include "Settings.h"
#include "SettingsFolders.h"

namespace {

// The first of the recording library's three pictures of the dialog's OK button.
constexpr int kRecordOkPicture = 2047;
// A stored path with this text means no greeting, and Load does not look for a file of that name.
constexpr const char* kNoGreeting = "None";

bool IsFile(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

// An empty path is ignored, so callers need not check whether there is a greeting.
void RemoveFile(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace

WelcomeSound::WelcomeSound(jv::CJoyvaleApp& app, QWidget* page)
    : QObject(page), m_app(app), m_page(page) {}

QGroupBox* WelcomeSound::MakeGroup() {
  auto* group = new QGroupBox(QStringLiteral("Message de bienvenue"), m_page);
  auto* layout = new QHBoxLayout(group);
  m_clearButton = new QPushButton(QStringLiteral("&Effacer"), group);
  m_importButton = new QPushButton(QStringLiteral("&Importer..."), group);
  m_playButton = new QPushButton(QStringLiteral("É&couter"), group);
  m_recordButton = new QPushButton(QStringLiteral("E&nregistrer..."), group);
  for (QPushButton* button : {m_clearButton, m_importButton, m_playButton, m_recordButton}) {
    layout->addWidget(button);
  }
  connect(m_clearButton, &QPushButton::clicked, this, &WelcomeSound::Clear);
  connect(m_importButton, &QPushButton::clicked, this, &WelcomeSound::Import);
  connect(m_playButton, &QPushButton::clicked, this, &WelcomeSound::Play);
  connect(m_recordButton, &QPushButton::clicked, this, &WelcomeSound::Record);
  return group;
}

// Empty while the child has no folder name yet; otherwise worked out afresh at each call, so the
// result changes as soon as the record's folder name does.
std::string WelcomeSound::Destination(const CKid& kid) {
  if (kid.m_folderName.empty()) return {};
  return jv::GetChildrenFolder() + kid.m_folderName + "/" + jv::DeskString(jv::IDS_WELCOME_FILE);
}

void WelcomeSound::Load(CKid& kid) {
  m_kid = &kid;
  // The record's values are kept as they stand, even when the file turns out to be missing, so
  // Drop puts back exactly what was loaded.
  m_savedStandard = kid.m_standardWelcome;
  m_savedPath = kid.m_welcomePath;
  m_path = kid.m_welcomePath;
  m_pageFile = false;
  m_ownFile.clear();
  if (m_path != kNoGreeting && IsFile(m_path)) {
    if (m_path == Destination(kid)) {
      m_pageFile = true;
      m_ownFile = m_path;
    }
  } else {
    m_path.clear();
  }
  m_importButton->setEnabled(true);
  m_recordButton->setEnabled(true);
  m_playButton->setEnabled(!m_path.empty());
  // Three cases: no usable file gives a disabled Erase, the child's welcome.wav an enabled Erase,
  // and a file elsewhere an enabled Reset.
  SetClearButton(!m_path.empty() && !m_pageFile ? ClearButton::Reset : ClearButton::Erase,
                 !m_path.empty());
}

void WelcomeSound::SetClearButton(ClearButton kind, bool enabled) {
  m_clear = kind;
  switch (kind) {
    case ClearButton::Erase:
      m_clearButton->setText(QStringLiteral("&Effacer"));
      break;
    case ClearButton::Reset:
      m_clearButton->setText(AdultText(jv::IDS_RESET_GREETING));
      break;
    case ClearButton::EraseRecording:
      m_clearButton->setText(AdultText(jv::IDS_ERASE_GREETING));
      break;
  }
  m_clearButton->setEnabled(enabled);
}

void WelcomeSound::DeletePageFile(const CKid& kid) const {
  // Both tests are needed: once the record's folder name changes, Destination no longer matches
  // the welcome.wav found at loading, but m_ownFile still does. Callers must run this before they
  // give m_path a new value, or the old recording's name is lost.
  if (m_pageFile && m_path != Destination(kid) && m_path != m_ownFile) RemoveFile(m_path);
}

void WelcomeSound::Clear() {
  // Only a recording is deleted at once, so only it needs the question. The child's welcome.wav
  // and files used in place stay on disk here.
  if (m_clear == ClearButton::EraseRecording) {
    if (QMessageBox::warning(m_page, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_DELETE_GREETING_QUESTION),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      return;
    }
    DeletePageFile(*m_kid);
  }
  // The child's own welcome.wav stays the page's file: the save deletes it.
  m_pageFile = !m_ownFile.empty();
  m_path.clear();
  m_playButton->setEnabled(false);
  SetClearButton(ClearButton::EraseRecording, false);
  m_recordButton->setFocus();
  m_kid->m_standardWelcome = 1;
  m_kid->m_welcomePath.clear();
  emit modified();
}

void WelcomeSound::Import() {
  const std::string section = jv::DeskString(jv::IDS_MRUS_SECTION);
  const std::string key = jv::DeskString(jv::IDS_LAST_WAVE_PATH);
  std::string lastFolder;
  jv::ReadSettingString(section, key, &lastFolder, "");
  CMyOpenDialog dialog(true, QStringLiteral("wav"), QString(), OFN_FILEMUSTEXIST,
                       {QStringLiteral("Sons (*.wav)")}, m_page, jv::kChildGeneralHelpContext);
  dialog.SetTitle(AdultText(jv::IDS_IMPORT_SOUND_TITLE));
  // The dialog opens where the last sound came from; the program's folder never changes.
  if (!lastFolder.empty()) dialog.setDirectory(QString::fromStdString(lastFolder));
  // Leaving the dialog without a file changes neither the greeting nor the remembered folder.
  if (dialog.DoModal() != IDOK) return;
  const QString path = dialog.GetPathName();
  if (path.isEmpty()) return;
  // The folder of the sound chosen, where the next import starts.
  jv::WriteSettingString(section, key, QFileInfo(path).absolutePath().toStdString());
  const std::string chosen = path.toStdString();
  DeletePageFile(*m_kid);
  m_pageFile = false;
  m_path = chosen;
  m_playButton->setEnabled(true);
  SetClearButton(ClearButton::Reset, true);
  m_kid->m_standardWelcome = 0;
  m_kid->m_welcomePath = chosen;
  emit modified();
}

void WelcomeSound::Play() const {
  if (m_path.empty()) return;
  CSound sound;
  sound.PlayFile(m_path, false, nullptr);
}

void WelcomeSound::Record() {
  std::string name = jv::GetChildrenFolder() + "welsndXXXXXX.wav";
  // The 4 is the length of ".wav", which follows the six X's that mkstemps replaces. The call also
  // creates the file, which reserves the name; the descriptor is closed because the recorder is
  // given the name instead.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return;
  ::close(fd);
  LOGFONTA font = m_app.GetDeskFont();
  CSound sound;
  const bool saved = sound.RecordWithDialog(m_page, m_path.c_str(), name.c_str(),
                                            m_app.GetDisplayScale(), &font, kRecordOkPicture,
                                            jv::DeskString(jv::IDS_RECORD_GREETING_TITLE).c_str());
  // The file mkstemps created is removed, and the previous greeting stays in use.
  if (!saved) {
    RemoveFile(name);
    return;
  }
  DeletePageFile(*m_kid);
  m_path = name;
  m_pageFile = true;
  m_playButton->setEnabled(true);
  SetClearButton(ClearButton::EraseRecording, true);
  // The record's path is not set here: the temporary name does not last, and Settle fills in the
  // path after moving the file.
  m_kid->m_standardWelcome = 0;
  emit modified();
}

bool WelcomeSound::Settle(CKid& kid) {
  // Taken before any change, so a path altered by either step below is reported. A new recording
  // that replaces an existing welcome.wav keeps the same path and gives false.
  const std::string before = kid.m_welcomePath;
  const std::string destination = Destination(kid);
  // The child's welcome.wav moved with its folder.
  if (!m_ownFile.empty() && m_ownFile != destination) {
    // This must come before the page-file step. If the folder went from A to B, m_path still says
    // A/welcome.wav; left so, it would look like a new recording, and the moved B/welcome.wav
    // would be deleted.
    if (m_path == m_ownFile) m_path = destination;
    if (kid.m_welcomePath == m_ownFile) kid.m_welcomePath = destination;
    m_ownFile = destination;
  }
  if (m_pageFile && m_path != destination) {
    // The old welcome.wav goes in both cases: a recording takes its place, or m_path is empty
    // because the greeting was cleared.
    RemoveFile(destination);
    m_ownFile.clear();
    if (!m_path.empty() && jv::MoveFileTo(m_path, destination)) {
      kid.m_welcomePath = destination;
      m_path = destination;
      m_ownFile = destination;
      SetClearButton(ClearButton::Erase, true);
    }
    m_pageFile = m_path == destination;
  }
  // From here on, Drop goes back to this saved state and no longer to the loaded one.
  m_savedStandard = kid.m_standardWelcome;
  m_savedPath = kid.m_welcomePath;
  return kid.m_welcomePath != before;
}

void WelcomeSound::Drop() {
  // Without a Load there is nothing to put back.
  if (!m_kid) return;
  DeletePageFile(*m_kid);
  m_pageFile = false;
  m_kid->m_standardWelcome = m_savedStandard;
  m_kid->m_welcomePath = m_savedPath;
}
