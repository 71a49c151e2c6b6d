/*
 * Builds what the plug-in tests share: streams in memory, single runs of a MEG entry, and a
 * scratch site database with two users. A Stream's constructor fills its writer, runMeg lends the
 * input's reader and a fresh output's writer to the entry, and rest() drains what was written. The
 * database and the registry value are in place before a test can call startPlugin, and the
 * destructor ends a plug-in that was started.
 */
#include "PluginHarness.h"

#include <filesystem>

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "JvPluginExports.h"
#include "RegistryStore.h"

// Members are initialized in the order of their declaration, so the writer has received the
// address of `first` before the reader takes that pointer.
Stream::Stream() : writer(std::make_unique<_DataBufferWrite>(&first, 8100)), reader(first) {}

Stream::Stream(const std::string& request, const std::string& response, const std::string& body)
    : Stream() {
  writer->docInfo()->setRequest(request.c_str());
  if (!response.empty()) writer->docInfo()->setHeader(response.c_str());
  writer->write(const_cast<char*>(body.data()), static_cast<int>(body.size()));
  writer->allDataWritten();
}

// Reads pieces of up to 256 bytes while the status is 0. Any other status ends the loop, and a
// status other than 1 fails the test but still returns the text read so far.
std::string Stream::rest() {
  std::string text;
  char piece[256];
  int got = 0;
  int status;
  while ((status = reader->readData(piece, sizeof piece, got, 0)) == 0) text.append(piece, got);
  EXPECT_EQ(status, 1) << "the stream did not end";
  return text;
}

MegRun runMeg(MegEntry entry, Stream& input) {
  MegRun run;
  run.output = std::make_unique<Stream>();
  *run.output->writer->docInfo() = *input.reader->docInfo(1);
  // The three handles share this one status and live only for the call; the real reader and writer
  // stay owned by the two streams.
  _miqexception status{};
  _databufferread in{input.reader.get(), nullptr, &status};
  _databufferwrite out{run.output->writer.get(), nullptr, &status};
  _megmeta meta{nullptr, &status};
  run.result = entry(&in, &out, &meta);
  DataBufferRead_ClearReal(nullptr, &in);
  DataBufferWrite_ClearReal(nullptr, &out);
  return run;
}

PluginHarness::PluginHarness() {
  std::string folder = root_.file("db");
  std::filesystem::create_directories(folder);
  EXPECT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
  jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, "SOFTWARE\\Quorly\\Joyvale",
                                             "Install Path", JV_INSTALL_DIR);
  SitedbHandle db = SitedbCreateDatabase("Database");
  EXPECT_NE(db, -1);
  SiteData open{1, 0, 0, 0, 0, 0};
  SiteData strict{1, 0, 1, 1, 1, 0};
  uint32_t record = 0;
  // Kept apart from `record`, which each further site overwrites, because the user's list below
  // needs this site's number.
  uint32_t closed = 0;
  EXPECT_EQ(SitedbAddSite(db, "http://open.test/", &open, &record), 0);
  EXPECT_EQ(SitedbAddSite(db, "http://strict.test/", &strict, &record), 0);
  EXPECT_EQ(SitedbAddSite(db, "https://secure.test/shop/", &open, &record), 0);
  EXPECT_EQ(SitedbAddSite(db, "https://closed.test/", &open, &closed), 0);
  EXPECT_EQ(SitedbCreateUser(db, &kid_), 0);
  EXPECT_EQ(SitedbCreateUser(db, &other_), 0);
  EXPECT_EQ(SitedbAllowSiteForUser(db, kid_, closed, 0), 0);
  EXPECT_EQ(SitedbSetActiveUser(db, kid_), 0);
  SitedbCloseDatabase(db);
}

// The adult mode is set through a global function and would outlast the fixture, so it goes back
// to 0 even when no plug-in was started.
PluginHarness::~PluginHarness() {
  if (started_) JoyvalePlugin_Terminate(nullptr);
  _JvSetAdultMode(0);
}

void PluginHarness::setActiveUser(uint32_t id) {
  SitedbHandle db = SitedbOpenDatabase("Database");
  // A failed assertion leaves only this function; the calling test goes on with the former user.
  ASSERT_NE(db, -1);
  EXPECT_EQ(SitedbSetActiveUser(db, id), 0);
  SitedbCloseDatabase(db);
}

void PluginHarness::startPlugin(bool adult) {
  if (started_) JoyvalePlugin_Terminate(nullptr);
  _JvSetAdultMode(adult ? 1 : 0);
  // No engine has loaded the plug-in here, so the registrations fail; the start is what counts.
  JoyvalePlugin_Initialize(7, nullptr);
  started_ = true;
}

void PluginHarness::removeDatabase() {
  EXPECT_EQ(SitedbDeleteDatabase("Database"), 0);
}
