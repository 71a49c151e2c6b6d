/*
 * Drives the C-style plugin interface through its handles and checks what a plugin sees: return
 * codes, the status record, and who frees what. A handle wraps an inner object, which is either
 * created with it or lent to it; a lent object is detached with ClearReal before the handle is
 * destroyed. Data goes in through a writer handle and comes out through one or more reader handles
 * of the same stream, while a document handle carries the request and response facts beside it.
 * The last test makes the inner object throw and checks that nothing escapes the interface.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Inet_stream_socket.h"
#include "MEGMetaKind.h"
#include "MIQPluginInterface.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DataSocketWrite.h"
#include "_DocumentInfo.h"

namespace {

// The capacity counts the terminating NUL, so "abc" needs 4 and "longer text" needs 12. Shorter
// text reuses the buffer, which is why the pointer is compared after "ab", and a null text merely
// empties an existing buffer. Release leaves a null text with capacity -1, and such a record can
// be assigned again.
TEST(MIQString, AssignGrowsOnlyWhenTheTextDoesNotFit) {
  _miqstring s{nullptr, 0};
  EXPECT_EQ(MIQ_assignString(&s, "abc"), 0);
  EXPECT_STREQ(s.text, "abc");
  EXPECT_EQ(s.capacity, 4);
  char* buffer = s.text;
  EXPECT_EQ(MIQ_assignString(&s, "ab"), 0);
  EXPECT_STREQ(s.text, "ab");
  EXPECT_EQ(s.capacity, 4);
  EXPECT_EQ(s.text, buffer);
  EXPECT_EQ(MIQ_assignString(&s, nullptr), 0);
  EXPECT_STREQ(s.text, "");
  EXPECT_EQ(s.capacity, 4);
  EXPECT_EQ(MIQ_assignString(&s, "longer text"), 0);
  EXPECT_EQ(s.capacity, 12);
  MIQ_releaseString(&s);
  EXPECT_EQ(s.text, nullptr);
  EXPECT_EQ(s.capacity, -1);
  EXPECT_EQ(MIQ_assignString(&s, "x"), 0);
  EXPECT_STREQ(s.text, "x");
  EXPECT_EQ(s.capacity, 2);
  MIQ_releaseString(&s);
  // A null text on an empty record leaves it empty.
  _miqstring empty{nullptr, 0};
  EXPECT_EQ(MIQ_assignString(&empty, nullptr), 0);
  EXPECT_EQ(empty.text, nullptr);
}

TEST(MIQString, FreeStringListLeavesTheRecord) {
  // The array comes from malloc and the strings from strdup, because the list is released with the
  // C allocator. The record itself is on the stack.
  _miqstringlist list{2, static_cast<char**>(std::malloc(2 * sizeof(char*)))};
  list.strings[0] = strdup("a");
  list.strings[1] = strdup("b");
  MIQ_freeStringList(&list);
  // The count is left at 2 after the strings are gone, so it can't be used to tell whether a list
  // is still alive.
  EXPECT_EQ(list.count, 2);
  _miqstringlist none{0, nullptr};
  MIQ_freeStringList(&none);
}

TEST(Constants, ValuesPluginsCompareWith) {
  const int values[] = {EOD,
                        TIMEOUT,
                        MEMORY,
                        WRITE_IN_PROGRESS,
                        ABORT,
                        NO_BUFFER,
                        INVALID_READ,
                        MAX_BUFFER_SIZE,
                        OTHER,
                        HANDLED_REQUEST,
                        REJECT_REQUEST,
                        REQUESTTYPE_UNKNOWN,
                        REQUESTTYPE_PROXY,
                        REQUESTTYPE_SERVER,
                        REQUESTEDITOR_META,
                        GENERATOR_META,
                        EDITOR_META,
                        MONITOR_META,
                        PERIODIC_META,
                        LOCATION_HEADER,
                        LOCATION_REQUEST,
                        HTTPHEADER_CACHE,
                        HTTPHEADER_NOCACHE,
                        MIQEXCEPTION_NONE};
  // Matched by position with the names above: statuses 1 to 9, then groups that each start again
  // at 0. A name added above needs its number at the same place here; the size check catches a
  // missing one before the loop reads past the end.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 0, 1, 2, 0, 1, 2, 3, 4, 0, 1, 0, 1, 0};
  ASSERT_EQ(std::size(values), std::size(expected));
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i], expected[i]) << i;
}

class DocumentHandle : public testing::Test {
 protected:
  DocumentHandle() {
    // The status record already holds its initial values here, since member initialisers run
    // before the constructor body although the member is declared further down. These calls clear
    // its status, so a test that wants to see clearing must set it again.
    facts = DocumentInfo_Create(&status);
    DocumentInfo_setRequestHeader(&status, facts,
                                  const_cast<char*>("GET http://a/ HTTP/1.0\r\n"
                                                    "Accept: text/html\r\n"
                                                    "Accept: */*\r\n\r\n"));
  }
  ~DocumentHandle() override { DocumentInfo_Destroy(&status, facts); }

  // A status record with something in it, to see that every call clears it.
  _miqexception status{9, 77};
  _documentinfo* facts;
};

TEST_F(DocumentHandle, TextIsCopiedOnlyWhenItFits) {
  char buffer[16] = "untouched";
  // The fixture's own calls have reset this to 0, so it is made non-zero again to show that the
  // next call clears it. The reserved field has to keep its 77.
  status.status = 9;
  EXPECT_EQ(DocumentInfo_URL(&status, facts, buffer, 5), 10);
  EXPECT_EQ(status.status, MIQEXCEPTION_NONE);
  EXPECT_EQ(status.reserved, 77);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(DocumentInfo_URL(&status, facts, buffer, 9), 10);
  EXPECT_EQ(DocumentInfo_URL(&status, facts, nullptr, 10), 10);
  EXPECT_EQ(DocumentInfo_URL(&status, facts, buffer, 0), 10);
  EXPECT_EQ(DocumentInfo_URL(&status, facts, buffer, 10), 0);
  EXPECT_STREQ(buffer, "http://a/");

  // One record serves all three calls and grows as needed, so a single release at the end is
  // enough. The calls also accept a null status record.
  _miqstring text{nullptr, 0};
  EXPECT_EQ(DocumentInfo_serverString(&status, facts, &text), 0);
  EXPECT_STREQ(text.text, "a");
  EXPECT_EQ(DocumentInfo_methodString(nullptr, facts, &text), 0);
  EXPECT_STREQ(text.text, "get");
  EXPECT_EQ(DocumentInfo_pathString(nullptr, facts, &text), 0);
  EXPECT_STREQ(text.text, "/");
  MIQ_releaseString(&text);
  EXPECT_EQ(DocumentInfo_requestType(&status, facts), REQUESTTYPE_PROXY);
  // The URL names no port and no response header has been set, so both numbers are 0 rather than a
  // default or an error.
  EXPECT_EQ(DocumentInfo_port(&status, facts), 0);
  EXPECT_EQ(DocumentInfo_responseCode(&status, facts), 0);
}

TEST_F(DocumentHandle, SettersReachTheFacts) {
  DocumentInfo_setClient(&status, facts, const_cast<char*>("host 7F000001"));
  DocumentInfo_setUserid(&status, facts, const_cast<char*>("kid"));
  DocumentInfo_setResponseHeaderString(&status, facts,
                                       const_cast<char*>("HTTP/1.0 404 Not Found\r\n\r\n"));
  DocumentInfo_setBrowserNoCache(&status, facts);
  char buffer[64];
  // The client text holds a name and a number parted by a space; this call returns the second part
  // only.
  EXPECT_EQ(DocumentInfo_clientNumber(&status, facts, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "7F000001");
  EXPECT_EQ(DocumentInfo_userid(&status, facts, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "kid");
  EXPECT_EQ(DocumentInfo_responseCode(&status, facts), 404);
  EXPECT_EQ(DocumentInfo_getBrowserNoCache(&status, facts), 1);
  EXPECT_EQ(DocumentInfo_responseHeader(&status, facts, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "HTTP/1.0 404 Not Found\r\n\r\n");

  _documentinfo* copy = DocumentInfo_Create(nullptr);
  // The target comes before the source. Initialising the copy afterwards empties it, and the user
  // id then reads back as an empty text with result 0.
  DocumentInfo_copy(&status, copy, facts);
  EXPECT_EQ(DocumentInfo_userid(nullptr, copy, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "kid");
  DocumentInfo_Initialize(&status, copy);
  EXPECT_EQ(DocumentInfo_userid(nullptr, copy, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  DocumentInfo_Destroy(nullptr, copy);
}

TEST_F(DocumentHandle, ValuesByKey) {
  // Filled with a wrong count and a pointer that must not be freed, to show that the call treats
  // the list purely as output. It overwrites what is there, so a caller has to free an earlier
  // result first.
  _miqstringlist values{5, reinterpret_cast<char**>(&values)};
  DocumentInfo_getValueByKey(&status, facts, const_cast<char*>("Absent"), &values,
                             LOCATION_REQUEST);
  EXPECT_EQ(values.count, 0);
  EXPECT_EQ(values.strings, nullptr);
  // The key matches in any letter case and with or without its colon, and both Accept lines come
  // back in the order of the head.
  DocumentInfo_getValueByKey(&status, facts, const_cast<char*>("accept:"), &values,
                             LOCATION_REQUEST);
  ASSERT_EQ(values.count, 2);
  EXPECT_STREQ(values.strings[0], "text/html");
  EXPECT_STREQ(values.strings[1], "*/*");
  MIQ_freeStringList(&values);
  // Looks in the response header, which was never set here, so the Accept lines of the request are
  // not found.
  DocumentInfo_getValueByKey(&status, facts, const_cast<char*>("Accept"), &values, LOCATION_HEADER);
  EXPECT_EQ(values.count, 0);
}

TEST_F(DocumentHandle, InternalHandleLeavesTheObjectToItsOwner) {
  _DocumentInfo own;
  own.setUserid("owner");
  _documentinfo* h = DocumentInfo_CreateInternal(&own);
  EXPECT_EQ(DocumentInfo_UnWrap(nullptr, h), &own);
  // Must come before the destroy: the object is on the stack, and the handle may only free itself.
  // The user id read at the end shows that the object is untouched.
  DocumentInfo_ClearReal(nullptr, h);
  EXPECT_EQ(DocumentInfo_UnWrap(nullptr, h), nullptr);
  DocumentInfo_Destroy(nullptr, h);
  EXPECT_STREQ(own.userid(), "owner");
}

TEST(MEGMetaHandle, DescriptorsOfEachKind) {
  _DataBufferRead* first = nullptr;
  _DataBufferWrite writer(&first, 8100);
  _databufferread* reader = DataBufferRead_CreateInternal(first);
  _megmeta* meta = MEGMeta_CreateInternal(new _GeneratorMeta(nullptr, first));
  _miqexception status{3, 0};
  EXPECT_EQ(MEGMeta_type(&status, meta), GENERATOR_META);
  EXPECT_EQ(status.status, 0);
  // The descriptor was made with null rule data, yet a plugin reads an empty text and needs no
  // null check.
  EXPECT_STREQ(MEGMeta_ruleData(nullptr, meta), "");
  EXPECT_EQ(MEGMeta_isReady(nullptr, meta), 0);
  writer.write("x", 1);
  EXPECT_EQ(MEGMeta_ready(nullptr, meta), 1);

  // These four initialisers share one signature and can be run from a table. The periodic one
  // takes no reader and is called separately below.
  const struct {
    void (*initialize)(_miqexception*, _megmeta*, const char*, _databufferread*);
    int type;
  } kinds[] = {{GeneratorMeta_Initialize, GENERATOR_META},
               {EditorMeta_Initialize, EDITOR_META},
               {RequestEditorMeta_Initialize, REQUESTEDITOR_META},
               {MonitorMeta_Initialize, MONITOR_META}};
  for (const auto& kind : kinds) {
    // The same handle is initialised again for every kind, so the type and rule data must come
    // from the new descriptor and not from the one before.
    kind.initialize(&status, meta, "rule data", reader);
    EXPECT_EQ(MEGMeta_type(nullptr, meta), kind.type);
    EXPECT_STREQ(MEGMeta_ruleData(nullptr, meta), "rule data");
    EXPECT_NE(MEGMeta_isReady(nullptr, meta), 0);
  }
  PeriodicMeta_Initialize(&status, meta, nullptr);
  EXPECT_EQ(MEGMeta_type(nullptr, meta), PERIODIC_META);
  EXPECT_STREQ(MEGMeta_ruleData(nullptr, meta), "");
  // A periodic descriptor has no stream to wait for, and that is reported as -1, apart from the 0
  // and 1 of the others.
  EXPECT_EQ(MEGMeta_ready(nullptr, meta), -1);
  MEGMeta_Uninitialize(&status, meta);
  EXPECT_EQ(MEGMeta_UnWrap(nullptr, meta), nullptr);
  MEGMeta_DestroyInternal(meta);
  DataBufferRead_Destroy(nullptr, reader);
}

TEST(StreamHandles, WriterAndReadersThroughHandles) {
  _miqexception status{5, 0};
  _databufferread* first = nullptr;
  _databufferwrite* writer = DataBufferWrite_Create(&status, &first, 1);
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(first, nullptr);
  _documentinfo* facts = DataBufferWrite_docInfo(&status, writer);
  // Asking twice gives the same handle, so the facts belong to the writer and are not destroyed by
  // the test.
  EXPECT_EQ(facts, DataBufferWrite_docInfo(&status, writer));
  DocumentInfo_setRequestHeader(nullptr, facts, const_cast<char*>("GET /x HTTP/1.0\r\n\r\n"));
  EXPECT_EQ(DataBufferRead_isReady(nullptr, first), 0);
  EXPECT_EQ(DataBufferWrite_writeLine(&status, writer, const_cast<char*>("line one"), 8), 0);
  EXPECT_EQ(DataBufferWrite_write(&status, writer, const_cast<char*>("rest"), 4), 0);
  DataBufferWrite_allDataWritten(&status, writer);
  // Once the end is declared, further data is turned away with EOD and doesn't reach the readers.
  EXPECT_EQ(DataBufferWrite_write(&status, writer, const_cast<char*>("late"), 4), EOD);

  _databufferread* second = DataBufferRead_Create(&status, first);
  _documentinfo* seen = DataBufferRead_docInfo(&status, first);
  EXPECT_EQ(DocumentInfo_requestType(nullptr, seen), REQUESTTYPE_SERVER);
  char buffer[32];
  int got = -1;
  // A peek doesn't move the reader: the readLine after it still returns the whole "line one",
  // without its line end and with a NUL. Plain reads and peeks give only a byte count, so their
  // results are built from buffer and got.
  EXPECT_EQ(DataBufferRead_peek(&status, first, buffer, 4, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "line");
  EXPECT_EQ(DataBufferRead_readLine(&status, first, buffer, sizeof buffer, &got), 0);
  EXPECT_STREQ(buffer, "line one");
  EXPECT_EQ(DataBufferRead_read(&status, first, buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "rest");
  EXPECT_EQ(DataBufferRead_read(&status, first, buffer, sizeof buffer, &got), EOD);
  EXPECT_EQ(got, 0);

  // The further reader started at the beginning; once done it reads nothing more.
  EXPECT_EQ(DataBufferRead_read(&status, second, buffer, 4, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "line");
  DataBufferRead_doneReadingData(&status, second);
  EXPECT_EQ(DataBufferRead_read(&status, second, buffer, sizeof buffer, &got), EOD);
  // Re-initialised from itself: a new reader where the old one stood.
  DataBufferRead_Initialize(&status, second, second);
  EXPECT_EQ(DataBufferRead_read(&status, second, buffer, sizeof buffer, &got), EOD);

  DataBufferRead_Destroy(&status, second);
  DataBufferRead_Destroy(&status, first);
  DataBufferWrite_Destroy(&status, writer);
  EXPECT_EQ(status.status, 0);
}

TEST(StreamHandles, AbortsTravelBothWays) {
  _databufferread* first = nullptr;
  _databufferwrite* writer = DataBufferWrite_Create(nullptr, &first, 0);
  _databufferread* copy = DataBufferRead_Create(nullptr, first);
  // The abort is set on the second reader and must show on the writer and on the first reader too,
  // as all three share one stream. Both directions then return ABORT.
  DataBufferRead_setAbort(nullptr, copy);
  EXPECT_NE(DataBufferWrite_isAbort(nullptr, writer), 0);
  EXPECT_NE(DataBufferRead_isAbort(nullptr, first), 0);
  EXPECT_EQ(DataBufferWrite_write(nullptr, writer, const_cast<char*>("x"), 1), ABORT);
  int got = 0;
  char c;
  EXPECT_EQ(DataBufferRead_read(nullptr, first, &c, 1, &got), ABORT);

  // A new stream in the same handle, and a reader handle of it.
  _databufferread* next = nullptr;
  DataBufferWrite_Initialize(nullptr, writer, &next, 0);
  EXPECT_EQ(DataBufferWrite_isAbort(nullptr, writer), 0);
  DataBufferWrite_setByteLimit(nullptr, writer, 2);
  DataBufferWrite_setTimeout(nullptr, writer, 1);
  DataBufferWrite_setMaxLeadLength(nullptr, writer, 0);
  // With these limits the three-byte write still succeeds, although it goes past the byte limit of
  // 2; only the following write returns ABORT.
  EXPECT_EQ(DataBufferWrite_write(nullptr, writer, const_cast<char*>("abc"), 3), 0);
  EXPECT_EQ(DataBufferWrite_write(nullptr, writer, const_cast<char*>("d"), 1), ABORT);
  DataBufferWrite_UnInitialize(nullptr, writer);
  EXPECT_EQ(DataBufferWrite_UnWrap(nullptr, writer), nullptr);
  DataBufferWrite_Destroy(nullptr, writer);
  // Two handles read the replaced stream and one reads the new one. They are destroyed after the
  // writer, so readers have to survive its end.
  for (_databufferread* h : {first, copy, next}) DataBufferRead_Destroy(nullptr, h);
}

TEST(StreamHandles, WriteRemainingCopiesTheRest) {
  _databufferread* in = nullptr;
  _databufferwrite* source = DataBufferWrite_Create(nullptr, &in, 0);
  DataBufferWrite_write(nullptr, source, const_cast<char*>("skip|keep"), 9);
  DataBufferWrite_allDataWritten(nullptr, source);
  char skipped[5];
  int got = 0;
  // Takes "skip|", five bytes without a NUL, and so leaves the reader in front of "keep". The copy
  // starts from that position, not from the beginning of the stream.
  DataBufferRead_read(nullptr, in, skipped, 5, &got);
  _databufferread* out = nullptr;
  _databufferwrite* target = DataBufferWrite_Create(nullptr, &out, 0);
  DataBufferWrite_writeRemaining(nullptr, target, in);
  char buffer[16];
  EXPECT_EQ(DataBufferRead_read(nullptr, out, buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "keep");
  // Nobody called allDataWritten on the target, so the EOD shows that writeRemaining also ends the
  // stream it fills.
  EXPECT_EQ(DataBufferRead_read(nullptr, out, buffer, sizeof buffer, &got), EOD);
  for (_databufferwrite* w : {source, target}) DataBufferWrite_Destroy(nullptr, w);
  for (_databufferread* r : {in, out}) DataBufferRead_Destroy(nullptr, r);
}

TEST(StreamHandles, DirectSocketWriterReportsStatusesNotByteCounts) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  Inet_stream_socket proxySide(0, ends[0]);
  {
    _DataSocketWrite direct(&proxySide);
    direct.docInfo()->setHeader("HTTP/1.0 200 OK\r\n\r\n");
    _databufferwrite* h = DataBufferWrite_CreateInternal(&direct);
    // The result is the status 0 and not the 5 bytes sent; a plugin treats both kinds of writer
    // alike.
    EXPECT_EQ(DataBufferWrite_write(nullptr, h, const_cast<char*>("hello"), 5), 0);
    EXPECT_EQ(DataBufferWrite_writeLine(nullptr, h, const_cast<char*>("more"), 4), 0);
    DataBufferWrite_allDataWritten(nullptr, h);
    EXPECT_EQ(DataBufferWrite_write(nullptr, h, const_cast<char*>("late"), 4), EOD);
    // The writer lives on the stack of this block, so the handle must let go of it before being
    // destroyed.
    DataBufferWrite_ClearReal(nullptr, h);
    DataBufferWrite_Destroy(nullptr, h);
  }
  std::string received;
  char piece[64];
  // Reads until the other end is closed or shut for writing. proxySide is still in scope, so that
  // has to have happened by the end of the block above, or this loop would wait forever.
  for (ssize_t n; (n = read(ends[1], piece, sizeof piece)) > 0;) received.append(piece, n);
  close(ends[1]);
  // The header set on the facts goes out once, ahead of the first data, and only writeLine adds a
  // CR LF.
  EXPECT_EQ(received, "HTTP/1.0 200 OK\r\n\r\nhellomore\r\n");
}

// A writer whose every operation fails with an exception, as memory exhaustion would.
class FailingWriter : public _DataBufferWrite {
 public:
  int write(const char*, int) override { throw std::bad_alloc(); }
  void allDataWritten() override { throw std::runtime_error("failed"); }
  _DocumentInfo* docInfo() override { throw std::bad_alloc(); }
};

TEST(InterfaceBoundary, ExceptionsStopAtTheInterface) {
  FailingWriter failing;
  _databufferwrite* h = DataBufferWrite_CreateInternal(&failing);
  _miqexception status{4, 0};
  // An exception becomes OTHER, even for bad_alloc, and the status record still reads
  // MIQEXCEPTION_NONE. A caller therefore learns of the failure from the result alone.
  EXPECT_EQ(DataBufferWrite_write(&status, h, const_cast<char*>("x"), 1), OTHER);
  EXPECT_EQ(status.status, MIQEXCEPTION_NONE);
  // writeLine is not overridden, so OTHER here shows that it ends up in the failing write.
  EXPECT_EQ(DataBufferWrite_writeLine(&status, h, const_cast<char*>("x"), 1), OTHER);
  EXPECT_NO_THROW(DataBufferWrite_allDataWritten(&status, h));
  // A call that returns a handle has no code to give, so failure comes back as null.
  EXPECT_EQ(DataBufferWrite_docInfo(&status, h), nullptr);
  DataBufferWrite_ClearReal(&status, h);
  DataBufferWrite_Destroy(&status, h);
}

}  // namespace
