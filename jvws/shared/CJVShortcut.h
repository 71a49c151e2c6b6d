// One item the adults put on the desks: a program (CApp) or a web site. Every item of every
// child lives in the base list folder as a shortcut file of its own (a Desktop Entry named
// "Raccourci vers <name>.Encre") with a side settings file "<name>.ini" that keeps the title,
// the target, its working folder and arguments, the disc it lives on, its picture and its
// place on the desk.
#pragma once

#include <QIcon>
#include <cstdint>
#include <memory>
#include <string>

#include "CObject.h"
#include "JvwsSharedExport.h"

class CImage;

class JVWSSHARED_EXPORT CJVShortcut : public CObject {
 public:
  static const CRuntimeClass classCJVShortcut;
  static constexpr size_t kMaxTitle = 32;
  // Item pictures are pictures 1800 + n of the desk program, n below kPictureCount.
  static constexpr int kFirstPicture = 1800;
  static constexpr int kPictureCount = 150;

  CJVShortcut();
  ~CJVShortcut() override;
  CJVShortcut(const CJVShortcut&) = delete;
  CJVShortcut& operator=(const CJVShortcut&) = delete;
  const CRuntimeClass* GetRuntimeClass() const override;

  virtual void SetShown(bool shown) { m_shown = shown; }
  virtual bool IsShown() const { return m_shown; }
  virtual void SetOwnerData(uint32_t data) { m_ownerData = data; }
  virtual uint32_t GetOwnerData() const { return m_ownerData; }
  // Whether the program that opens the target has the same file name as `path`, ignoring case.
  virtual bool IsSameFile(const std::string& path) const;
  virtual const std::string& GetIconPath() const { return m_iconPath; }
  virtual int GetIconID() const { return m_iconId; }
  virtual void SetIconID(int id) { m_iconId = id; }
  // The picture, made on first use: the adults' bitmap or the target's icon, else picture
  // 1800 + n, else the default picture; null when none can be made.
  virtual CImage* GetImage();
  virtual int GetDefaultIconID() const { return 0; }
  virtual void SetIconFile(const std::string& file, int index);
  // The target's icon for a picture; a null icon when there is none.
  virtual QIcon ExtractItemIcon();
  virtual void SetOrder(int order) { m_order = order; }
  virtual int GetOrder() const { return m_order; }
  // Writes "Order" alone into the side settings file.
  virtual void WriteOrder();
  virtual std::string GetName() const { return m_itemName; }
  virtual const std::string& GetVolumeName() const { return m_volumeName; }
  virtual void SetVolumeName(const std::string& name) { m_volumeName = name; }
  virtual uint32_t GetVolumeID() const { return m_volumeId; }
  virtual void SetVolumeID(uint32_t id) { m_volumeId = id; }
  virtual std::string GetExecutablePath() const;
  // The working folder; when none is set, the user's documents, else the target's folder.
  virtual std::string GetWorkingDir() const;
  // Makes the item's shortcut to `target` in `folder`; an existing one is never replaced.
  virtual void CreateFiles(const std::string& folder, const std::string& target);
  // Deletes the shortcut and a side file of the item in `folder`.
  virtual void DeleteFiles(const std::string& folder);
  // The first free shortcut path in `folder` (empty: the base list), numbering the item
  // name " (2)", " (3)"… as needed; the item takes the numbered name.
  virtual std::string MakeUniqueName(const std::string& folder);
  virtual std::string GetFileName() const { return m_fileName; }
  virtual std::string GetItemName() const { return m_itemName; }
  // The name with every character a file name may not hold (and '_') turned into a blank.
  virtual void SetName(const std::string& name);
  // `name` as SetName keeps it: fit to name the item's files.
  static std::string CleanName(std::string name);
  virtual void ReadSettingsFile();
  virtual void WriteSettingsFile();
  // Stores the adults' choice of picture: a desk picture, a bitmap (copied into the base
  // list) or a file's icon.
  virtual void SetPicture(const CImage* picture);
  virtual std::string GetBaseListPath() const;
  virtual void ClearIcon();
  virtual void SetDefaults();
  virtual void CopyFrom(const CJVShortcut& other);
  virtual bool HasSettingsFile() const;

  // Removes, in place and repeatedly, `prefix` optionally followed by "(digits)" and a blank
  // and then `suffix` (when not null) from the start of `buffer`. False when nothing matched.
  static bool StripNumberPrefix(const std::string& prefix, const char* suffix, std::string& buffer);
  // What opens `path`: the program in `exe` and, in `args`, its arguments as a Desktop
  // Entry command line (the target one quoted argument among them). An executable file is
  // its own program; a Desktop Entry gives its command; anything else opens with the default
  // application of its type.
  static void GetCommandLine(const std::string& path, std::string& exe, std::string& args);
  // Whether two paths name the same program: same name without extension, ignoring case,
  // and no extension on one side unless the other's is a program's.
  static bool IsExecutable(const std::string& a, const std::string& b);
  // The command line that opens Internet shortcuts, for a ".url" path.
  static bool GetUrlCommand(const std::string& path, std::string& command);
  static std::string GetExtension(const std::string& path);

  void SetTitle(const std::string& title, bool cut);
  const std::string& GetTitle() const { return m_title; }
  const std::string& GetFullPath() const { return m_fullPath; }
  void SetFullPath(const std::string& path) { m_fullPath = path; }
  const std::string& GetWorkingDirSetting() const { return m_workingDir; }
  void SetWorkingDir(const std::string& folder) { m_workingDir = folder; }
  const std::string& GetArguments() const { return m_arguments; }
  void SetArguments(const std::string& arguments) { m_arguments = arguments; }
  const std::string& GetItemExtension() const { return m_extension; }
  void SetItemExtension(const std::string& extension) { m_extension = extension; }
  void SetFileName(const std::string& name) { m_fileName = name; }
  bool IsSettingsRead() const { return m_settingsRead; }
  bool HasShortcutFile() const;
  void DeleteFromBaseList() { DeleteFiles({}); }

  // The icon an icon location names: a picture file (its picture `index` when it holds
  // several), a Desktop Entry (the icon its "Icon" key names) or an icon of the theme by
  // name; a null icon when there is none. Program files hold no icon here.
  static QIcon IconAt(const std::string& location, int index);

 protected:
  // The shortcut's path in `folder` (empty: the base list), with or without the prefix.
  std::string ShortcutPath(const std::string& folder, bool prefixed) const;
  void DropPicture();
  void SetIconPath(const std::string& path) { m_iconPath = path; }

 private:
  bool m_settingsRead = false;
  bool m_shown = false;
  uint32_t m_ownerData = 0;
  int m_order = -1;
  std::string m_fileName;
  std::string m_itemName;
  std::string m_title;
  std::string m_workingDir;
  std::string m_fullPath;
  std::string m_arguments;
  std::string m_extension;
  std::string m_volumeName;
  uint32_t m_volumeId = 0;
  int m_iconId = -1;
  std::string m_iconPath;
  std::unique_ptr<CImage> m_picture;
};
