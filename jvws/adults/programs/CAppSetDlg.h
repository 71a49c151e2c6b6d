// The program settings dialog, "Paramètres - <title>": a program's title, file, working folder,
// arguments and picture. The file may be chosen with the program file dialog and the picture
// with the picture chooser; OK checks the title and the file as adding a program does.
#pragma once

#include <QString>
#include <memory>

#include "CAdultDialog.h"

class CApp;
class CImage;
class CImageCtrl;
class QLineEdit;
namespace jv {
class CJoyvaleApp;
}

class CAppSetDlg : public CAdultDialog {
 public:
  CAppSetDlg(jv::CJoyvaleApp& app, QWidget* parent);
  ~CAppSetDlg() override;

  void SetValues(const QString& title, const QString& path, const QString& workingDir,
                 const QString& arguments);
  QString Title() const;
  QString Path() const;
  QString WorkingDir() const;
  QString Arguments() const;
  // Keeps a copy of the program's picture.
  void SetIconImage(const CImage* picture);
  CImage* GetIconImage() const { return m_picture.get(); }
  // Whether the adults chose another picture.
  bool IsPictureChanged() const { return m_pictureChanged; }

  // "Parcourir..." and "&Modifier...".
  void OnBrowse();
  void OnChangePicture();
  void accept() override;

  QLineEdit* TitleEdit() const { return m_title; }
  QLineEdit* PathEdit() const { return m_path; }

 private:
  void UpdateCaption();

  jv::CJoyvaleApp& m_app;
  QLineEdit* m_title;
  QLineEdit* m_path;
  QLineEdit* m_workingDir;
  QLineEdit* m_arguments;
  CImageCtrl* m_pictureBox;
  std::unique_ptr<CImage> m_picture;
  bool m_pictureChanged = false;
};

// Runs the settings dialog on the program; on OK its title (cut to 32 characters), file,
// working folder, arguments and a newly chosen picture go into the program, whose settings
// file is written again. The dialog's result.
int EditProgramSettings(CApp& program, jv::CJoyvaleApp& app, QWidget* parent);
