// The desk-accessory base class. A desk accessory (name plate, desk changer, photo, calendar,
// e-mail, voice mail) is a picture on the child's desk that does something when clicked. Each
// lives in a library of its own; the desk knows none of their classes and drives each one only
// through the virtual operations below.
//
// An accessory keeps a copy of the desk's DA_DESKINFO, its normal and pressed pictures (from
// the theme at picture base + offset, masked), its place on the desk window and the child's
// settings for it. The desk deletes it through the virtual destructor.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "CObject.h"
#include "DA_DESKINFO.h"
#include "RasterDC.h"
#include "ResourceModule.h"

class CImage;
class QWidget;

// The accessory ids, as each accessory library's ACCINF record gives its own.
enum AccessoryId : int {
  kNamePlateAccessory = 0,
  kDeskChangerAccessory = 1,
  kPhotoAccessory = 2,
  kCalendarAccessory = 3,
  kEMailAccessory = 4,
  kVoiceMailAccessory = 5,
};

class CAccessory : public CObject {
 public:
  // The mode in which a click starts the alternate program instead of the accessory.
  static constexpr int kAlternateProgramMode = 2;

  CAccessory(QWidget* deskWindow, int accessoryId);
  ~CAccessory() override;
  CAccessory(const CAccessory&) = delete;
  CAccessory& operator=(const CAccessory&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;

  // Runs the accessory when the child clicks it; the base does nothing.
  virtual void DoAction();
  // Whether a click runs the accessory.
  virtual bool DoActionEnabled();
  // Takes the desk's record, the child's folder name, the theme placement (picture and
  // click-sound offsets, position in desk-window pixels), the child's mode and alternate
  // program, and the theme and accessory libraries; loads both pictures. True.
  virtual bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                    int pictureOffset, int soundOffset, QPoint position, int mode,
                    QString alternateProgram, jv::ResourceModule theme, jv::ResourceModule library);
  // Draws the pressed or the normal picture at its place on the desk window's paint context,
  // at `scale`; dimmed, then hatches its rectangle in step with the desk's own hatch.
  virtual void Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow);
  // Has the desk window repaint the accessory's rectangle at once.
  virtual void PaintObscured();
  // Whether a desk-window point falls on the accessory: inside its rectangle and, but for the
  // photo, on an opaque pixel of its picture. The second argument is not used.
  virtual bool IsPtIn(const QPoint* point, int scale);
  virtual bool ShouldBeDimmed();
  // Whether the desk dims itself while the accessory runs.
  virtual bool DimDeskWindow();
  virtual jv::ResourceModule GetDLLHandle();
  // The folder that holds every child's folder, ending in '/'.
  virtual QString GetKidDirPath();
  // Whether a click starts the alternate program (mode 2).
  virtual bool RunAlternateApp();
  virtual QWidget* GetParentDeskWin();
  virtual void SetParentDeskWin(QWidget* deskWindow);
  virtual void GetKidName(QString& name);
  // The alternate program.
  virtual QString ExeName();
  // Whether the next Paint shows the pressed picture.
  virtual void ShowDownState(bool down);

  DA_DESKINFO GetDADeskInfo() const { return m_deskInfo; }
  int GetSoundID() const { return m_deskInfo.soundBase; }
  int GetClickSoundID() const { return m_deskInfo.soundBase + m_clickSoundOffset; }
  int GetScale() const { return m_deskInfo.scale; }
  const LOGFONTA* GetLogFont() const { return &m_deskInfo.font; }
  int GetAccessoryId() const { return m_accessoryId; }
  // The accessory's area on the desk window.
  const QRect& GetRect() const { return m_rect; }
  bool IsDimmed() const { return m_dimmed; }
  bool IsDown() const { return m_down; }

  // Turn a child's folder name ("First_Last") into the part before its first '_' (the whole
  // name when there is none) or the part after it (empty when there is none).
  static void GetKidFirstName(QString& folderName);
  static void GetKidLastName(QString& folderName);

  // Lists the children's folders, the guest's first (see ListKidFolders).
  void BuildKidDirList();
  // The list BuildKidDirList made; null before.
  const QStringList* GetKidDirList() const { return m_kidDirListBuilt ? &m_kidDirList : nullptr; }

 protected:
  // Clears everything but the click-sound offset and the desk record.
  virtual void ZeroOut();

  // Hatches a rectangle of the desk window's paint context with the library's checkerboard,
  // lined up with the hatch of the rest of the dimmed desk.
  static void HatchRect(jv::RasterDC* dc, QWidget* deskWindow, const QRect& rect);

  QWidget* m_deskWindow = nullptr;
  std::unique_ptr<CImage> m_picture;
  std::unique_ptr<CImage> m_pressedPicture;
  QPoint m_position;
  QString m_alternateProgram;
  int m_mode = 0;
  int m_clickSoundOffset = 0;
  jv::ResourceModule m_library;
  DA_DESKINFO m_deskInfo;
  QString m_kidName;
  QStringList m_kidDirList;
  bool m_kidDirListBuilt = false;
  QRect m_rect;
  int m_accessoryId = 0;
  bool m_dimmed = false;
  bool m_down = false;
};
