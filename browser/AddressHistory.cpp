#include "AddressHistory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "AtomicFile.h"
#include "CArchive.h"
#include "DataRoot.h"

namespace jv {
namespace {

// Far above five addresses of any length a browser sends; what lies beyond is not read.
constexpr size_t kMaxFileSize = 1 << 20;

std::string ReadStart(const std::filesystem::path& file, bool& complete) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(kMaxFileSize + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  complete = bytes.size() <= kMaxFileSize;
  if (!complete) bytes.resize(kMaxFileSize);
  return bytes;
}

}  // namespace

AddressHistory::Parsed AddressHistory::Parse(std::string_view bytes) {
  Parsed parsed;
  CArchive archive(bytes);
  try {
    // Every length is checked against the bytes left before anything is made of it; a count
    // above the list's size reads no further than the list holds.
    const uint32_t count = archive.ReadDword();
    while (parsed.entries.size() < std::min<size_t>(count, kSize))
      parsed.entries.push_back(archive.ReadString());
  } catch (const CArchiveException&) {
    parsed.whole = false;
  }
  if (archive.Remaining() > 0) parsed.whole = false;
  return parsed;
}

std::string AddressHistory::Bytes(const std::vector<std::string>& entries) {
  CArchive archive;
  archive.WriteDword(uint32_t(entries.size()));
  for (const std::string& entry : entries) archive.WriteString(entry);
  return archive.Buffer();
}

std::filesystem::path AddressHistory::DefaultFile() {
  return installPath() / "history.dat";
}

AddressHistory::AddressHistory(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  bool complete = true;
  Parsed parsed = Parse(ReadStart(file_, complete));
  entries_ = std::move(parsed.entries);
  broken_ = !parsed.whole || !complete;
}

void AddressHistory::Add(std::string address) {  // a copy: it may be one of the entries
  std::erase(entries_, address);
  entries_.insert(entries_.begin(), std::move(address));
  if (entries_.size() > kSize) entries_.resize(kSize);
  if (broken_) {
    std::error_code ec;
    std::filesystem::path aside = file_;
    aside += ".bad";
    std::filesystem::rename(file_, aside, ec);
    broken_ = false;
  }
  WriteFileAtomically(file_, Bytes(entries_));
}

}  // namespace jv
