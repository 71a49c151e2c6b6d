/*
 * Carries out the registration commands by passing plug-in records to the MIQ registration calls
 * and writing the outcome to the given stream. A registration file is read line by line into a
 * FileRecord, which is submitted and cleared as soon as its five texts are filled, so one file can
 * hold several records. Listing and deregistering all first copy the registered names and then
 * work from that copy. A failure on one entry turns the result false, but the entries after it are
 * still handled.
 */
#include "PluginRegistration.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AsciiLower.h"
#include "PluginRecordFunctions.h"
#include "SysDB.h"
#include "SysDBKeyIterator.h"

namespace PluginRegistration {

namespace {

constexpr const char* kDefaultName = "UPMIQDefault";

// Takes the whole list before the callers act on it, so deregisterAll does not remove records
// while the iterator is still walking the key. The strings from next() are freed here, after they
// have been copied into the vector.
std::vector<std::string> registeredNames() {
  SysDB plugins("Plugin", SysDB::LOCAL_MACHINE);
  SysDBKeyIterator keys(plugins);
  std::vector<std::string> names;
  while (char* name = keys.next()) {
    names.emplace_back(name);
    std::free(name);
  }
  return names;
}

// The text for an unlisted code is built in the caller's `text` and the result points into it, so
// that string must outlive the use of the result. The listed codes return literals and leave it
// untouched.
const char* reason(unsigned long code, std::string& text) {
  switch (code) {
    case 1:
      return "Already registered";
    case 7:
      return "Not registered";
    case 8:
      return "Java disabled";
    default:
      text = "Unknown error (" + std::to_string(code) + ")";
      return text.c_str();
  }
}

// The line from its second word to its end, without the line end.
std::string fromSecondWord(const std::string& line) {
  const char* blanks = " \t\r\n";
  // For "name: Page filter" `first` is 0, `gap` 5 and `second` 6, which gives "Page filter". npos
  // is handed on from step to step, so a blank line or a lone keyword ends in the empty string.
  size_t first = line.find_first_not_of(blanks);
  size_t gap = first == std::string::npos ? first : line.find_first_of(blanks, first);
  size_t second = gap == std::string::npos ? gap : line.find_first_not_of(blanks, gap);
  if (second == std::string::npos) return {};
  std::string rest = line.substr(second);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
  return rest;
}

// One record of a registration file, complete once its five texts are known.
struct FileRecord {
  std::string module, type, library, name, description;
  // The version is not needed for complete(): a record without one registers as 1.0. A version
  // line must come before the line that completes the record, or it counts for the next one.
  std::string major = "1", minor = "0";
  unsigned long recordType = 0;

  bool complete() const {
    return !module.empty() && !type.empty() && !library.empty() && !name.empty() &&
           !description.empty();
  }
  // The line's keyword and values.
  void take(const std::string& line) {
    // Words the line lacks stay empty: "version: 2" leaves `minor` empty, which atol later reads
    // as 0.
    std::istringstream words(line);
    std::string keyword, second, third;
    words >> keyword >> second >> third;
    keyword = asciiLower(keyword);
    std::string rest = fromSecondWord(line);
    if (keyword == "module:") {
      module = second;
    } else if (keyword == "name:") {
      name = rest;
    } else if (keyword == "description:") {
      description = rest;
    } else if (keyword == "version:") {
      major = second;
      minor = third;
    } else if (keyword == "type:") {
      // The type line must come before the dll or class line. Those are taken only when `type`
      // already matches; otherwise they are passed over and the library stays empty.
      type = asciiLower(second);
    } else if (keyword == "dll:" && type == "dll") {
      library = second;
      recordType = 1;
    } else if (keyword == "class:" && type == "java") {
      library = second;
      recordType = 2;
    }
  }
};

}  // namespace

bool registerDefault(std::ostream& out) {
  MIQPluginRecord record{44,
                         1,
                         const_cast<char*>(kDefaultName),
                         const_cast<char*>("MIQ Base plugin"),
                         const_cast<char*>("Default MIQ plugin"),
                         nullptr,
                         const_cast<char*>("upqmegl"),
                         nullptr,
                         1,
                         0,
                         0};
  // The 1 lets the call replace a record that is already there; registerFile passes 0 and gets an
  // error code instead.
  unsigned long result = MIQRegisterPlugin(&record, 1);
  if (result == 0) return true;
  out << "Registration of " << kDefaultName << " failed reason : " << result << std::endl;
  return false;
}

bool ensureDefault(std::ostream& out) {
  if (MIQPluginRecord* record = MIQQueryRegisteredPlugin(kDefaultName)) {
    // The query serves only as a test for presence, but its record still has to be given back.
    MIQReleaseQueryPluginRegistration(record);
    return true;
  }
  return registerDefault(out);
}

bool registerFile(const char* file, std::ostream& out) {
  std::ifstream in(file);
  bool ok = true;
  FileRecord record;
  std::string line;
  while (std::getline(in, line)) {
    record.take(line);
    if (!record.complete()) continue;
    // The entry borrows the buffers of `record`, so it must not be used after the reset at the end
    // of the loop body.
    MIQPluginRecord entry{44,
                          record.recordType,
                          record.module.data(),
                          record.name.data(),
                          record.description.data(),
                          nullptr,
                          record.library.data(),
                          nullptr,
                          std::atol(record.major.c_str()),
                          std::atol(record.minor.c_str()),
                          0};
    if (unsigned long result = MIQRegisterPlugin(&entry, 0)) {
      std::string text;
      out << "Registration of " << record.module << " failed!  Reason: " << reason(result, text)
          << std::endl;
      ok = false;
    }
    // Cleared after a failure too, so no text is carried into the next record. The type is cleared
    // with the rest, so each record needs its own type line.
    record = FileRecord();
  }
  return ok;
}

bool deregisterDefault(std::ostream& out) {
  unsigned long result = MIQDeregisterPlugin(kDefaultName);
  if (result == 0) return true;
  std::string text;
  out << "Deregistration of " << kDefaultName << " failed!  Reason: " << reason(result, text)
      << std::endl;
  return false;
}

bool deregisterAll(std::ostream& out) {
  bool ok = true;
  for (const std::string& name : registeredNames()) {
    if (unsigned long result = MIQDeregisterPlugin(name.c_str())) {
      std::string text;
      out << "Deregistration of " << name << " failed!  Reason: " << reason(result, text)
          << std::endl;
      ok = false;
    }
  }
  return ok;
}

bool list(std::ostream& out) {
  bool ok = true;
  for (const std::string& name : registeredNames()) {
    MIQPluginRecord* record = MIQQueryRegisteredPlugin(name.c_str());
    if (!record) {
      out << "Error querying information about plugin" << name << std::endl;
      ok = false;
      continue;
    }
    bool library = record->type == 1;
    // Streaming a null character pointer is undefined, so a missing text is printed as an empty
    // one.
    auto text = [](const char* value) { return value ? value : ""; };
    out << "Registered information for " << name << std::endl;
    out << "   Plugin Type     : " << (library ? "DLL" : "Java") << std::endl;
    out << "   Descriptive Name: " << text(record->descriptiveName) << std::endl;
    if (record->description && *record->description) {
      out << "   Description     : " << record->description << std::endl;
    }
    if (record->initData && *record->initData) {
      out << "   Init Data       : " << record->initData << std::endl;
    }
    out << (library ? "   DLL Name        : " : "   Java Class      : ")
        << text(record->libraryOrClass) << std::endl;
    if (record->uiClass && *record->uiClass) {
      out << "   UI Clas Name    : " << record->uiClass << std::endl;
    }
    out << "   Version         : " << record->majorVersion << "." << record->minorVersion
        << std::endl;
    out << "   Enabled         : " << record->enabled << std::endl;
    // Released last, because the texts printed above belong to the record.
    MIQReleaseQueryPluginRegistration(record);
  }
  return ok;
}

}  // namespace PluginRegistration
