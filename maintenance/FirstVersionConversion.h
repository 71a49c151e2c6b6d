// The first version's programs and children turned into the new installation: the programs
// and children into its settings file (the earlier edition's oldest form, which the upgrade
// converter reads), and each child's address book, notes, mail, voice mail, calendar and
// documents into the child's folder Ad1/Jv<k>/ in the desk's current forms.
//
// The first version's files are outside input (FirstVersionArchives.h). A run may be killed at
// any point: every file is replaced atomically, the settings file last and in one replacement
// with all its sections, and only then, when converting in place, are the first version's
// files moved aside under backup names. A first-version file that a new one replaces under its
// own name gets its backup name (as a second name) before. So every first-version file stays
// under its name or its backup name, and a run killed before the backups, run again, gives the
// whole result.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FirstVersionArchives.h"

namespace jv::maint {

// The conversion dialog's two lines.
class ConversionStatus {
 public:
  virtual ~ConversionStatus() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetNameText(const std::string& text) = 0;
};

class FirstVersionConversion {
 public:
  // Folders end in '/'; `sameFolder`: the first version is converted in place.
  FirstVersionConversion(std::string sourceFolder, std::string targetFolder, bool sameFolder);

  // `ConvertProgramList`: the whole conversion. False when the settings file could not be
  // read or written; nothing of the first version is moved aside then.
  bool ConvertProgramList(ConversionStatus& status);

 private:
  void WriteProgramSection(const firstversion::CApp& program, int number,
                           class LegacyIni& settings);
  // `ConvertKidSettings` of the child numbered `number`.
  void ConvertKidSettings(const firstversion::CKid& kid, int number, LegacyIni& settings);
  // Replaces `file` with `bytes` (nothing when it holds them already); in place, an existing
  // file first gets its backup name. False when it was not written.
  bool Replace(const std::string& file, const std::string& bytes);
  // Reads the first-version file `name` of `folder` (found ignoring case): its bytes, and,
  // when the caller read it whole, the path to move aside.
  std::optional<std::string> ReadOld(const std::string& folder, const std::string& name,
                                     std::string* path);
  // The voice message's sound file of the voice-mail folder copied into the child's folder;
  // the name it has there, empty when it has none.
  std::string PlaceSoundFile(const std::string& name, const std::string& childFolder,
                             std::vector<std::string>& used);
  // `file` copied to `to` (nothing when they are one file).
  void CopyFile(const std::string& file, const std::string& to);
  // A child's picture named by Kid.INF copied into `folder`: the copy's path, or empty for a
  // file outside the first version's own folder tree, or no regular file of a picture's size.
  std::string CopyKidPicture(const std::string& windowsPath, const std::string& folder);

  std::string source_, target_;
  std::string sourceData_, targetData_;  // the "Ad1" folders, ending in '/'
  std::string sourceVoiceMail_;          // the voice-mail folder of sourceData_, ending in '/'
  bool sameFolder_;
  firstversion::Entries<firstversion::CApp> programs_;
  firstversion::Entries<firstversion::CVMailObject> commonVoiceMail_;
  firstversion::Entries<firstversion::CKid> kids_;
  std::vector<std::string> moveAside_;
};

}  // namespace jv::maint
