// A desk item for a program, or for a document opened by its program: the desk item plus
// what it takes to set it up from a file the adults pick, to give it its icon, and to start
// it: the children's browser through DDE, a plain start for an adult or when launching is
// relaxed, and otherwise a watched start whose processes the desk window hears of.
#pragma once

#include <sys/types.h>

#include <QIcon>
#include <functional>
#include <string>
#include <vector>

#include "CJVShortcut.h"
#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CApp : public CJVShortcut {
 public:
  static const CRuntimeClass classCApp;

  // Flags of ClassifyFileForDesk.
  enum FileFlags : int {
    kFileMissing = 1,
    kFileWebPage = 2,
    kFileIsDesk = 4,
    kFileFolder = 8,
    kFileSiteShortcut = 16,
  };
  // Shortcuts are followed this many steps at most; a longer chain or a cycle counts as a
  // file that is not found.
  static constexpr int kMaxShortcutChain = 8;

  CApp();
  ~CApp() override;
  const CRuntimeClass* GetRuntimeClass() const override;

  int GetDefaultIconID() const override { return 10; }
  void SetIconFile(const std::string& file, int index) override;
  QIcon ExtractItemIcon() override;
  void WriteSettingsFile() override;
  void SetDefaults() override;

  // Sets the item up from a file: a program, a document, a Desktop Entry, or a disc's
  // "Autorun.inf". False (and the item back to its defaults) when the file gives no title.
  bool InitFromPath(const std::string& path, bool temporary, bool isNew);
  // Makes the item's shortcut to `target` under a unique name in `folder`.
  void WriteShortcutFile(const std::string& folder, const std::string& target);
  // Starts the item with `args` (null or empty: its own arguments) and, for the browser,
  // the document to open.
  bool Launch(bool adult, const char* args, const std::string& document);
  // `commandArgs` is a Desktop Entry command line (see GetCommandLine); `arguments` the
  // adults' text, read as a Windows program reads its command line.
  bool LaunchPlain(bool adult, const std::string& program, const std::string& commandArgs,
                   const std::string& arguments);
  // Asks every titled window of the last plain start's process to close and forgets it.
  // False when nothing was recorded.
  bool CloseProcess();
  bool IsSameProgramFile(const std::string& path) const { return IsSameFile(path); }
  // 2 for a program that hands its work to a second process ("AutoSecureSecondProcess"),
  // else 1; worked out once.
  int GetProcessLimit(const std::string& program);

  bool IsTemporary() const { return m_temporary; }
  pid_t GetProcessId() const { return m_processId; }

 private:
  int m_processLimit = -1;
  bool m_temporary = false;
  pid_t m_processId = 0;  // of the last plain start
};

// The locale of the Desktop Entry names the adults' section shows.
inline constexpr const char* kShownNameLocale = "fr_FR";

// The name a file is shown and added under: a Desktop Entry's French name (else its name),
// any other file's name without its extension.
JVWSSHARED_EXPORT std::string ProgramShownName(const std::string& path);
// Flags for a file the adults want to add as a program (CApp::FileFlags); 0 for a plain one.
// A shortcut's bare program name is the program PATH finds.
JVWSSHARED_EXPORT int ClassifyFileForDesk(const std::string& path);
// The warnings for those flags; the adults' Yes to each of them adds the file.
JVWSSHARED_EXPORT bool ConfirmFileForDesk(int flags, const std::string& path);

// The question boxes of ConfirmFileForDesk: a warning with the product name as caption,
// Yes/No with No the default when `question`, else OK; true for Yes. Tests replace it.
using DeskQuestion = std::function<bool(const std::string& text, bool question)>;
JVWSSHARED_EXPORT DeskQuestion SetDeskQuestion(DeskQuestion question);
