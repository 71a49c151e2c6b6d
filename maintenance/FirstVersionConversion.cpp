#include "FirstVersionConversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "AtomicFile.h"
#include "ConverterFiles.h"
#include "FileNames.h"
#include "LegacyIni.h"
#include "MailStore.h"
#include "MessageFiles.h"
#include "RecordConversions.h"
#include "StartupOptions.h"
#include "VMailStore.h"

namespace jv::maint {
namespace {

using namespace firstversion;

// What the settings file holds for a first-version password: not the password, only that
// one was set (the upgrade converter then asks the parents to set it again).
constexpr const char* kPasswordWasSet = "********";
// The exclusion bits that count: one per program list position, 256 at most.
constexpr size_t kExclusionBytes = 32;

std::string In(const std::string& folder, const std::string& name) {
  return folder + FindEntryIgnoringCase(folder, name);
}

// The first version's accessory flags of the accessory `id` at `position`.
int AccessoryFlags(unsigned id, size_t position) {
  switch (id) {
    case 1066:
      return 1;
    case 1067:
      return position == 6 ? 34 : 2;
    case 1068:
      return 6;
    case 1070:
      return 2;
    case 1071:
      if (position == 1) return 10;
      if (position == 5) return 18;
      if (position == 6 || position == 11) return 130;
      return 2;
    default:
      return 0;
  }
}

}  // namespace

FirstVersionConversion::FirstVersionConversion(std::string sourceFolder, std::string targetFolder,
                                               bool sameFolder)
    : source_(std::move(sourceFolder)),
      target_(std::move(targetFolder)),
      sourceData_(In(source_, "Ad1") + "/"),
      targetData_(In(target_, "Ad1") + "/"),
      sourceVoiceMail_(In(sourceData_, "VMail") + "/"),
      sameFolder_(sameFolder) {}

std::optional<std::string> FirstVersionConversion::ReadOld(const std::string& folder,
                                                           const std::string& name,
                                                           std::string* path) {
  *path = In(folder, name);
  return ReadArchiveFile(*path);
}

bool FirstVersionConversion::Replace(const std::string& file, const std::string& bytes) {
  if (const auto current = ReadArchiveFile(file); current && *current == bytes) return true;
  // In place the file may be the first version's: it keeps a name.
  if (sameFolder_ && PathExists(file) && !BackupFile(file, false)) return false;
  return WriteFileAtomically(file, bytes, 0600);
}

void FirstVersionConversion::CopyFile(const std::string& file, const std::string& to) {
  if (SameFile(file, to)) return;
  if (const auto bytes = ReadArchiveFile(file)) Replace(to, *bytes);
}

std::string FirstVersionConversion::CopyKidPicture(const std::string& windowsPath,
                                                   const std::string& folder) {
  std::string file = FromWindowsPath(windowsPath);
  // The copy keeps the name the first version gave; the file is found ignoring case.
  const std::string copy = folder + GetFileNamePart(file);
  MakeShortPath(file);
  // Kid.INF is outside input: a path to a device, a FIFO or another account's file takes
  // nothing, only the first version's own pictures come along.
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  const std::filesystem::path tree = std::filesystem::canonical(source_, ec);
  if (ec || real.empty()) return {};
  const auto [inTree, inFile] = std::mismatch(tree.begin(), tree.end(), real.begin(), real.end());
  if (inTree != tree.end() || inFile == real.end()) return {};
  const auto bytes = ReadArchiveFile(real.string());
  if (!bytes) return {};
  if (!SameFile(real.string(), copy)) Replace(copy, *bytes);
  return copy;
}

bool FirstVersionConversion::ConvertProgramList(ConversionStatus& status) {
  MakeFolder(targetData_);
  auto settings = LegacyIni::Load(SettingsFilePath(target_));
  if (!settings) return false;  // one that does not read is not overwritten
  std::string path;

  if (const auto bytes = ReadOld(sourceData_, "Program.inf", &path)) {
    if (auto list = ReadProgramList(*bytes)) {
      programs_ = std::move(*list);
      if (sameFolder_) moveAside_.push_back(path);
      settings->Set("Apps", "TotalApps", std::to_string(programs_.size()));
      int number = 0;
      for (const auto& program : programs_) {
        if (!program) continue;
        status.SetNameText(program->programFile);
        WriteProgramSection(*program, ++number, *settings);
      }
    }
  }

  if (const auto bytes = ReadOld(sourceVoiceMail_, "vmail.inf", &path)) {
    if (auto list = ReadCommonVMailList(*bytes)) {
      commonVoiceMail_ = std::move(*list);
      if (sameFolder_) moveAside_.push_back(path);
    }
  }

  status.SetStatusText("Loading Kid Information...");
  if (const auto bytes = ReadOld(sourceData_, "Kid.INF", &path)) {
    if (auto list = ReadKidList(*bytes)) {
      kids_ = std::move(*list);
      // Moved aside first: a run stopped among the backups and run again then converts no
      // child from files already moved aside.
      if (sameFolder_) moveAside_.insert(moveAside_.begin(), path);
      status.SetStatusText("Transferring Kid Information...");
      settings->Set("Kids", "TotalKids", std::to_string(kids_.size()));
      int number = 0;
      for (const auto& kid : kids_) {
        if (!kid) continue;
        status.SetNameText(kid->firstName + " " + kid->lastName);
        ConvertKidSettings(*kid, ++number, *settings);
      }
    }
  }
  if (sameFolder_ && PathExists(path = In(sourceData_, "Kidnames.INF"))) moveAside_.push_back(path);

  // Everything written is on the disk once this replacement is (AtomicFile.h).
  if (!SaveSettingsFile(*settings)) return false;
  for (const std::string& file : moveAside_) BackupFile(file, true);
  return true;
}

void FirstVersionConversion::WriteProgramSection(const CApp& program, int number,
                                                 LegacyIni& settings) {
  const std::string section = "App" + std::to_string(number);
  settings.Set(section, "Title", program.title);
  settings.Set(section, "Executable", program.programFile);
  settings.Set(section, "Path", program.folder);
  settings.Set(section, "CollectDocs", std::to_string(program.collectDocs));
  settings.Set(section, "DosMode", std::to_string(program.dosMode));
  const int id = program.pictureId >= 1810 ? program.pictureId - 1810 : program.pictureId;
  settings.Set(section, "IconID", std::to_string(id));
  std::string picture = program.pictureFile;
  if (!picture.empty()) {
    std::string file = FromWindowsPath(picture);
    const std::string folder = GetFolderPart(file);
    // A picture of the first version's data folder goes along into the new one.
    if (!folder.empty() && SameFile(folder, sourceData_)) {
      const std::string copy = targetData_ + GetFileNamePart(file);
      MakeShortPath(file);
      CopyFile(file, copy);
      picture = copy;
    }
  }
  settings.Set(section, "IconPath", picture);
  settings.Set(section, "Order", std::to_string(number));
  settings.Set(section, "VolumeName", "");
  settings.Set(section, "VolumeID", "");
}

void FirstVersionConversion::ConvertKidSettings(const CKid& kid, int number, LegacyIni& settings) {
  const std::string folderName = "Jv" + std::to_string(number);
  const std::string oldFolder = In(sourceData_, folderName) + "/";
  const std::string newFolder = In(targetData_, folderName) + "/";
  if (!MakeFolder(newFolder)) return;

  std::string picture = kid.pictureFile;
  if (picture.find_first_of("\\/") != std::string::npos) {
    picture = CopyKidPicture(picture, newFolder);
  }

  const std::string section = "Jv" + std::to_string(number);
  const auto set = [&](const char* key, const std::string& value) {
    settings.Set(section, key, value);
  };
  const auto setNumber = [&](const char* key, int value) { set(key, std::to_string(value)); };
  set("FirstName", kid.firstName);
  set("LastName", kid.lastName);
  set("Password", kid.password.empty() ? "" : kPasswordWasSet);
  setNumber("PasswordEnabled", kid.passwordEnabled);
  setNumber("ScanEnabled", kid.scanEnabled);
  setNumber("ScanSpeed", kid.scanSpeed);
  setNumber("AutoProgression", kid.autoProgression);
  setNumber("MultiApp", kid.multiApp);
  setNumber("IconID", kid.pictureId >= 1700 ? kid.pictureId - 1700 : kid.pictureId);
  set("IconPath", picture);
  setNumber("IsDefaultGreeting", kid.defaultGreeting);
  setNumber("IsPrintingAllowed", kid.printingAllowed);
  setNumber("Desk", kid.desk);
  for (size_t i = 0; i < kid.accessoryIds.size(); ++i) {
    setNumber(("Accessory" + std::to_string(i)).c_str(), AccessoryFlags(kid.accessoryIds[i], i));
    set(("AccessoryPath" + std::to_string(i)).c_str(),
        i < kid.accessoryPaths.size() ? kid.accessoryPaths[i] : std::string());
  }

  // A set bit names the program at that list position; the settings file numbers only the
  // programs present, so the bit goes to that program's section.
  std::string excluded;
  int present = 0;
  for (size_t position = 0; position < programs_.size(); ++position) {
    if (!programs_[position]) continue;
    ++present;
    const size_t byte = position / 8;
    if (byte < std::min(kid.exclusions.size(), kExclusionBytes) &&
        (kid.exclusions[byte] >> (position % 8)) & 1) {
      excluded += "App" + std::to_string(present) + "-";
    }
  }
  set("ExcludedApps", excluded);

  std::string path;
  // Address book: the same value and object in their current form.
  if (const auto bytes = ReadOld(oldFolder, "rolodex.inf", &path)) {
    if (const auto rolodex = ReadRolodex(*bytes)) {
      if (rolodex->object) {
        Replace(In(newFolder, "rolodex.inf"), EncodeRolodex(*rolodex));
      } else if (sameFolder_) {
        moveAside_.push_back(path);
      }
    }
  }

  Notepad note;
  if (const auto bytes = ReadOld(oldFolder, "notepad.inf", &path)) {
    if (const auto read = ReadNotepad(*bytes)) {
      note = *read;
      if (sameFolder_) moveAside_.push_back(path);
    }
  }
  set("NoteText", note.text);
  setNumber("NoteFont", note.font);
  setNumber("NoteBorder", note.border);

  if (const auto bytes = ReadOld(oldFolder, "email.inf", &path)) {
    if (const auto messages = ReadEMailList(*bytes)) {
      QList<mail::MailRecord> records;
      for (const auto& message : *messages) {
        if (message) records.append(ConvertMessage(*message, kids_));
      }
      Replace(In(newFolder, "email.inf"), mail::EncodeMailStore(records));
    }
  }

  CopyFile(In(oldFolder, "calendar.inf"), In(newFolder, "calendar.inf"));

  if (const auto bytes = ReadOld(oldFolder, "vmail.inf", &path)) {
    if (const auto messages = ReadKidVMailList(*bytes)) {
      QList<vmail::VMailRecord> records;
      std::vector<std::string> used;
      for (const auto& message : *messages) {
        if (!message) continue;
        vmail::VMailRecord record = ConvertVoiceMessage(*message, commonVoiceMail_, kids_);
        record.file =
            QString::fromStdString(PlaceSoundFile(record.file.toStdString(), newFolder, used));
        records.append(record);
      }
      Replace(In(newFolder, "vmail.inf"), vmail::EncodeVMailStore(records));
    }
  }

  if (const auto bytes = ReadOld(oldFolder, "document.inf", &path)) {
    if (const auto documents = ReadDocList(*bytes)) {
      std::vector<CAppDoc> converted;
      for (const auto& document : *documents) {
        if (document) converted.push_back(ConvertDocument(*document, programs_));
      }
      if (Replace(In(newFolder, "collect.inf"), EncodeDocumentList(std::move(converted))) &&
          sameFolder_) {
        moveAside_.push_back(path);
      }
    }
  }
}

std::string FirstVersionConversion::PlaceSoundFile(const std::string& name,
                                                   const std::string& childFolder,
                                                   std::vector<std::string>& used) {
  // A name from the archive names a file of the voice-mail folder, nothing elsewhere.
  if (name.empty() || name.find_first_of("\\/") != std::string::npos ||
      name.find("..") != std::string::npos) {
    return {};
  }
  const bool messageName = vmail::IsMessageFileName(QString::fromStdString(name));
  const auto bytes = ReadArchiveFile(In(sourceVoiceMail_, name));
  if (!bytes) return messageName ? name : std::string();
  // A name this child's store does not use yet, free in the folder or holding this sound. A
  // regular file of another size cannot hold it and is not read.
  const auto usable = [&](const std::string& candidate) {
    if (std::find(used.begin(), used.end(), candidate) != used.end()) return false;
    const std::string path = childFolder + candidate;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return true;
    if (S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) != bytes->size()) return false;
    const auto there = ReadArchiveFile(path);
    return there && *there == *bytes;
  };
  std::string placed = messageName && usable(name) ? name : std::string();
  for (int n = 1; placed.empty() && n <= 99999; ++n) {
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "MSG%05d.WAV", n);
    if (usable(candidate)) placed = candidate;
  }
  if (placed.empty() || !Replace(childFolder + placed, *bytes)) return {};
  used.push_back(placed);
  return placed;
}

}  // namespace jv::maint
