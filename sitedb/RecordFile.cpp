#include "RecordFile.h"

#include <cstring>

#include "ByteOrder.h"

namespace sitedb {
namespace {

constexpr char kSignature[4] = {'S', 'I', 'T', 'E'};

// Records lie back to back after the header, so only offsets on that grid name one.
bool isRecordId(uint32_t id) {
  return id >= RecordFileHeader::kSize && (id - RecordFileHeader::kSize) % SiteRecord::kSize == 0;
}

void encodeHeader(const RecordFileHeader& h, uint8_t* out) {
  std::memcpy(out, kSignature, 4);
  putU32(out + 4, SiteRecord::kSize);
  putU32(out + 8, h.usedHead);
  putU32(out + 12, h.usedCount);
  putU32(out + 16, h.freeHead);
  putU32(out + 20, h.freeCount);
}

}  // namespace

bool RecordFile::create(const std::string& path) {
  if (!file_.createNew(path)) return false;
  return writeHeader(RecordFileHeader{});
}

int RecordFile::open(const std::string& path) {
  if (!file_.openExisting(path)) return -1;
  // The signature is not compared; a record size other than ours means another format.
  if (!refreshHeader()) {
    file_.close();
    return -2;
  }
  return 0;
}

void RecordFile::close() {
  file_.close();
}

size_t RecordFile::read(uint32_t id, SiteRecord& record) const {
  uint8_t bytes[SiteRecord::kSize];
  if (!isRecordId(id)) return 0;
  size_t n = file_.readAt(id, bytes, sizeof bytes);
  if (n == sizeof bytes) record = SiteRecord::decode(bytes);
  return n;
}

size_t RecordFile::write(uint32_t id, const SiteRecord& record) const {
  uint8_t bytes[SiteRecord::kSize];
  if (!isRecordId(id)) return 0;
  record.encode(bytes);
  return file_.writeAt(id, bytes, sizeof bytes);
}

uint32_t RecordFile::allocate(SiteRecord& record) {
  RecordFileHeader h;
  if (!readHeader(h)) return 0;
  const RecordFileHeader before = h;
  uint32_t id;
  if (h.freeCount != 0) {
    SiteRecord freed;
    id = h.freeHead;
    if (read(id, freed) != SiteRecord::kSize) return 0;
    h.freeCount--;
    h.freeHead = h.freeCount == 0 ? 0 : freed.next;
    // Off the free list in the file before its link is overwritten: a process that dies in
    // between leaves the record on no list, never the free list running into the used list.
    if (!writeHeader(h)) return 0;
  } else {
    std::optional<uint32_t> end = file_.appendOffset(RecordFileHeader::kSize, SiteRecord::kSize);
    if (!end) return 0;
    id = *end;
  }
  record.next = h.usedHead;
  // A record whose write fails goes back onto the free list.
  if (write(id, record) != SiteRecord::kSize) {
    if (before.freeCount != h.freeCount) writeHeader(before);
    return 0;
  }
  h.usedHead = id;
  h.usedCount++;
  writeHeader(h);
  return id;
}

int RecordFile::free(uint32_t id) {
  RecordFileHeader h;
  if (!readHeader(h)) return 3;
  uint32_t before = 0;
  bool readFailed = false;
  if (!findOnList(h.usedHead, h.usedCount, id, before, readFailed)) return readFailed ? 3 : 1;
  SiteRecord record;
  if (read(id, record) != SiteRecord::kSize) return 3;
  h.freeCount++;
  h.usedCount--;
  if (before != 0) {
    SiteRecord previous;
    if (read(before, previous) != SiteRecord::kSize) return 3;
    previous.next = record.next;
    if (write(before, previous) != SiteRecord::kSize) return 2;
  } else {
    h.usedHead = record.next;
  }
  record.next = h.freeHead;
  record.flags = SiteRecord::kFreedFlags;
  if (write(id, record) != SiteRecord::kSize) return 2;
  h.freeHead = id;
  writeHeader(h);
  return 0;
}

int RecordFile::membership(uint32_t id) {
  RecordFileHeader h;
  if (!readHeader(h)) return 1;
  uint32_t before;
  bool readFailed;
  if (findOnList(h.usedHead, h.usedCount, id, before, readFailed)) return 0;
  if (findOnList(h.freeHead, h.freeCount, id, before, readFailed)) return 2;
  return 1;
}

int RecordFile::readInUse(uint32_t id, SiteRecord& record) const {
  if (read(id, record) != SiteRecord::kSize) return 1;
  return record.flags == SiteRecord::kFreedFlags ? 2 : 0;
}

uint64_t RecordFile::capacity() const {
  std::optional<uint64_t> size = file_.size();
  return size && *size > RecordFileHeader::kSize
             ? (*size - RecordFileHeader::kSize) / SiteRecord::kSize
             : 0;
}

bool RecordFile::recountUsed() {
  RecordFileHeader h;
  uint32_t length = 0;
  if (!walkUsed([&](uint32_t, const SiteRecord&) { length++; }) || !readHeader(h)) return false;
  if (length == h.usedCount) return true;
  h.usedCount = length;
  return writeHeader(h);
}

bool RecordFile::walkUsed(const std::function<void(uint32_t id, const SiteRecord&)>& visit) {
  RecordFileHeader h;
  if (!readHeader(h)) return false;
  // No list is longer than the file has room for, so a list that goes round ends too.
  const uint64_t limit = capacity();
  uint64_t length = 0;
  for (uint32_t id = h.usedHead; id != 0; ++length) {
    SiteRecord record;
    if (length >= limit || read(id, record) != SiteRecord::kSize) return false;
    visit(id, record);
    id = record.next;
  }
  return true;
}

RecordFileHeader RecordFile::header() const {
  std::lock_guard<std::mutex> lock(headerMutex_);
  return header_;
}

bool RecordFile::refreshHeader() {
  RecordFileHeader h;
  return readHeader(h);
}

bool RecordFile::whole() {
  // Every record on either list lies in the file: a shorter one was cut from outside.
  RecordFileHeader h;
  return readHeader(h) && file_.holds(RecordFileHeader::kSize +
                                      (uint64_t{h.usedCount} + h.freeCount) * SiteRecord::kSize);
}

bool RecordFile::readHeader(RecordFileHeader& h) {
  uint8_t bytes[RecordFileHeader::kSize];
  if (file_.readAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  if (getU32(bytes + 4) != SiteRecord::kSize) return false;
  h.usedHead = getU32(bytes + 8);
  h.usedCount = getU32(bytes + 12);
  h.freeHead = getU32(bytes + 16);
  h.freeCount = getU32(bytes + 20);
  keep(h);
  return true;
}

bool RecordFile::writeHeader(const RecordFileHeader& h) {
  uint8_t bytes[RecordFileHeader::kSize];
  encodeHeader(h, bytes);
  if (file_.writeAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  keep(h);
  return true;
}

void RecordFile::keep(const RecordFileHeader& h) {
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_ = h;
}

bool RecordFile::findOnList(uint32_t head, uint32_t count, uint32_t id, uint32_t& before,
                            bool& readFailed) const {
  readFailed = false;
  before = 0;
  uint32_t current = head;
  // Bounded by the count, so a damaged list cannot loop.
  for (uint32_t step = 0; step < count && current != 0; ++step) {
    if (current == id) return true;
    SiteRecord record;
    if (read(current, record) != SiteRecord::kSize) {
      readFailed = true;
      return false;
    }
    before = current;
    current = record.next;
  }
  return false;
}

}  // namespace sitedb
