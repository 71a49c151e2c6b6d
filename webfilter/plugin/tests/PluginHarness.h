// The plug-in under test in its own data root: a small site database with two children, the
// registry pointing at the build's install folder, and streams in memory that are handed to
// the plug-in's MEG entries as the engine hands them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "MIQHandles.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

// A stream: its writer and first reader.
struct Stream {
  Stream();
  // A request (and, when given, a response head) with its whole body.
  Stream(const std::string& request, const std::string& response, const std::string& body);

  std::string head() { return reader->docInfo(1)->header(); }
  std::string requestHead() { return reader->docInfo(1)->request(); }
  // Everything the first reader has left; the stream must end.
  std::string rest();

  _DataBufferRead* first = nullptr;
  std::unique_ptr<_DataBufferWrite> writer;
  std::unique_ptr<_DataBufferRead> reader;
};

using MegEntry = int (*)(_databufferread*, _databufferwrite*, _megmeta*);

// The result of one MEG call and the stream it wrote.
struct MegRun {
  int result = -1;
  std::unique_ptr<Stream> output;
};

// Runs `entry` on the input as the engine does: the output starts with the input's facts.
MegRun runMeg(MegEntry entry, Stream& input);

class PluginHarness : public testing::Test {
 protected:
  // Sites: http://open.test/ (nothing blocked), http://strict.test/ (scripts, Java and forms
  // blocked), https://secure.test/shop/, https://closed.test/. Children: `kid` may not visit
  // closed.test, `other` may visit everything.
  PluginHarness();
  ~PluginHarness() override;

  void setActiveUser(uint32_t id);
  // Starts the plug-in as the host does.
  void startPlugin(bool adult = false);
  void removeDatabase();

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  uint32_t kid_ = 0;
  uint32_t other_ = 0;
  bool started_ = false;
};
