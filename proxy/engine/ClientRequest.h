// ClientRequest: a request that a browser sends on its own connection, made once its head is
// complete. Its process reads the body, lets the request editors and generators work, and
// sends the response back; a CONNECT request becomes a tunnel unless a plug-in answers it.
//
// The request owns the socket and closes it once, when it is deleted. The reaper only shuts
// the connection down, so a thread still using it sees the end without the descriptor going
// from under it.
#pragma once

#include <memory>
#include <string>

#include "BaseClientRequest.h"
#include "ConnectionSlot.h"
#include "UpqmeglExport.h"

class MIQSocket;

class UPQMEGL_EXPORT ClientRequest final : public BaseClientRequest {
 public:
  // Takes the socket, its request head and the bytes that followed the head; the slot is
  // let go once the request has been processed.
  ClientRequest(std::unique_ptr<MIQSocket> socket, std::string head, std::string rest,
                ConnectionSlot slot);
  ~ClientRequest() override;

  // Aborts a request, in any state before done, whose browser has closed its connection: the
  // request stream is aborted and the connection shut down. 1 when it did.
  int checkForAbort() override;
  // Also shuts the browser's connection down, waking whatever waits on it.
  void abort() override;

  // The whole life of the request on a pool worker. 0.
  long process(void* unused);
  // Ends a request whose process will never run: it becomes done without serving.
  void abandon();

 protected:
  // Sends the browser to the setup page first until the setup was seen.
  int runRequestEditors() override;

 private:
  // Puts the head and the body into the request stream: 0 to go on, 1 when there is nothing
  // more to do.
  int readFromBrowser();
  void readBody(long length);
  void serve();
  void endProcessing();
  // The editors and plug-in generators see the CONNECT request as one for "https" to the host;
  // the tunnel opens only when no plug-in generator answered.
  void handleConnect(const std::string& head, const std::string& target);
  // Runs the generators and sends their response: false when the response was the
  // "no action" answer (code 0) and nothing was sent. With defaults allowed the generators
  // run on this worker, which sends as they write.
  bool respond(int defaultsAllowed);
  void sendResponse(_DataBufferRead* response);
  // Dispatches the editors and monitors of the response head; the writer to the browser when
  // no editor takes the response.
  std::unique_ptr<_DataBufferWrite> startResponse(_DataBufferRead* response);
  // Answers the browser with a head of our own and aborts the request stream.
  void refuse(const char* head);
  void setupRedirect();

  std::unique_ptr<MIQSocket> socket_;
  std::string head_;
  std::string rest_;
  ConnectionSlot slot_;
};
