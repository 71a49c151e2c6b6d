// MIQFTPGenerator: the default generator of "ftp" requests. It logs in to the server named in
// the URL (as "anonymous" unless the URL names a user), walks to the path, and relays the file
// or turns the folder's listing into an index page. Data always goes through passive mode:
// every data command gets its own PASV and a new data connection, made to the address of the
// control connection's server whatever address the PASV reply names. When the settings send
// FTP through an upstream HTTP proxy, the whole request goes to that proxy instead.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "LiteString.h"
#include "MIQHandles.h"
#include "MIQProtocolGenerator.h"
#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT MIQFTPGenerator : public MIQProtocolGenerator {
 public:
  // Takes the server, the port (21 when the URL has none) and the account from the request.
  MIQFTPGenerator(_DataBufferRead* reader, _DataBufferWrite* writer);
  ~MIQFTPGenerator() override;

  // Answers the request, with the error page when the document cannot be fetched; 0.
  int generate() override;

  // Logs in, finds the path (its %-escapes decoded) and answers with the file or the listing,
  // then quits.
  void ftpSession();
  // Reads the greeting and logs in; welcome receives the text of the reply to USER.
  void ftpLogin(LiteString& welcome);
  // Reads one reply, all its lines: the first line's code; text holds each line after its
  // code, each ended by CR LF.
  int readReply(LiteString& text);
  // Sends a whole command line.
  void sendCommand(const std::string& line);
  // The command line "<verb> <argument>" CR LF; ProtocolException when the argument holds a
  // CR, a LF or a NUL, which would smuggle a further command to the server.
  static std::string commandLine(const char* verb, std::string_view argument);
  // Walks to the path's folder, relative to the login folder or from the root: -1 when a
  // folder on the way is missing, 1 when the whole path is a folder, 0 when its last part is
  // not one.
  int changeDirectory(std::string path, int absolute);
  // Asks for a passive data port: address receives the control connection's server with it.
  void enterPassiveMode(Sockaddr_in& address);
  // Sends the data command while a new data connection is opened to a new passive port; the
  // reply's code and text.
  int openDataConnection(const std::string& command, LiteString& text);
  // Relays the data connection into the writer; true when it ended normally.
  bool relayFileData();
  // Sends the folder's listing as an index page, its links made from the folder's path as the
  // URL gives it; name, when not empty, is a folder within the current one that is entered
  // first.
  void listDirectory(const std::string& path, const std::string& name, const std::string& header);
  void writeListingPage(const std::string& listing, std::string path, const std::string& header);

 private:
  // Relays the file that RETR is sending; the answer ends complete only when the data
  // connection ended normally and the server reports the transfer complete, else it is aborted.
  void retrieveFile(int fileType);
  // Reads the listing that LIST is sending, up to its size limit.
  std::string readListing();
  // The address of the server behind the control connection.
  Sockaddr_in controlPeer();
  void closeData();
  // Ends the session; its failures no longer matter.
  void quit();

  std::string host_;
  unsigned short port_;
  LiteString user_;
  LiteString password_;
  std::unique_ptr<MIQSocket> data_;
  MIQSocket::PEERCONNECT_TYPE how_ = MIQIPInformation::CONNECT_DIRECT;
};

extern "C" {
// The engine's default generator entry for "ftp" requests; 0 (HANDLED_REQUEST).
UPQPRTCL_EXPORT int DefaultFTPProtocolHandler(_databufferread* request, _databufferwrite* response,
                                              _megmeta* meta);
}
