// The child's greeting on the general page of the child settings window: the "Message de
// bienvenue" group, whose buttons clear, import, play and record the greeting the child's desk
// plays when it opens.
//
// The child record's StandardWelcome and WelcomePath follow the buttons at once; the files
// follow only when the sheet saves. A recording is a temporary file in the children folder
// until the save moves it into the child's folder as welcome.wav (or Cancel deletes it); an
// imported file is used where it lies. The page file is the file the page may move or delete:
// its own recording, or the child's welcome.wav found when the page was loaded.
#pragma once

#include <QObject>
#include <string>

class CKid;
class QGroupBox;
class QPushButton;
class QWidget;

namespace jv {
class CJoyvaleApp;
}

class WelcomeSound : public QObject {
  Q_OBJECT
 public:
  // What the delete button does, and so its caption.
  enum class ClearButton {
    Erase,           // "&Effacer": the child's own welcome.wav, cleared without a question
    Reset,           // "Redéfinir": back to the standard greeting from a file used in place
    EraseRecording,  // "Effacer": a recording made on the page, deleted after a question
  };

  WelcomeSound(jv::CJoyvaleApp& app, QWidget* page);

  // The group with the four buttons, made once for the page.
  QGroupBox* MakeGroup();

  // `LoadWelcomeSound`: the greeting state from the child (the page's loading, a next child).
  void Load(CKid& kid);
  // The buttons: `ClearWelcomeSound`, `ImportWelcomeSound`, `PlayWelcomeSound`,
  // `RecordWelcomeSound`.
  void Clear();
  void Import();
  void Play() const;
  void Record();
  // After the child's folder was made, moved or kept by its save: a new recording becomes the
  // child's welcome.wav, a cleared one is deleted, and an own greeting follows a folder that
  // moved. True when the child's WelcomePath changed, which must then be written again.
  bool Settle(CKid& kid);
  // `DropWelcomeRecording` (Cancel): deletes the page's recording and puts the child's
  // greeting back as it was loaded or last saved.
  void Drop();

  const std::string& Path() const { return m_path; }
  bool HasPageFile() const { return m_pageFile; }
  ClearButton ClearKind() const { return m_clear; }

  QPushButton* ClearButtonWidget() const { return m_clearButton; }
  QPushButton* ImportButton() const { return m_importButton; }
  QPushButton* PlayButton() const { return m_playButton; }
  QPushButton* RecordButton() const { return m_recordButton; }

 signals:
  // A button changed the greeting.
  void modified();

 private:
  // The child's welcome.wav, in its folder as the record names it now.
  static std::string Destination(const CKid& kid);
  // Deletes the page file unless it is the child's welcome.wav.
  void DeletePageFile(const CKid& kid) const;
  void SetClearButton(ClearButton kind, bool enabled);
  void RememberRecord();

  jv::CJoyvaleApp& m_app;
  QWidget* m_page;
  CKid* m_kid = nullptr;

  std::string m_path;  // empty: no own greeting
  bool m_pageFile = false;
  ClearButton m_clear = ClearButton::Erase;
  // The child's welcome.wav as it was found: it moves with the child's folder.
  std::string m_ownFile;
  // The record's greeting as loaded or last saved, which Cancel puts back.
  int m_savedStandard = 1;
  std::string m_savedPath;

  QPushButton* m_clearButton = nullptr;
  QPushButton* m_importButton = nullptr;
  QPushButton* m_playButton = nullptr;
  QPushButton* m_recordButton = nullptr;
};
