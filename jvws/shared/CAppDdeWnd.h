// Opens an address or a document in the children's browser over DDE: when the browser
// answers on "JBROWSER"/"System" the command [open("<address>")] goes to it; otherwise the
// browser is started with "/o" and a 1-second timer tries the conversation again until the
// browser answers (300 tries) and then sends the command (10 tries). The object deletes
// itself once the command is sent or it gives up.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "JvwsSharedExport.h"

class CApp;
namespace jv {
class DdeClient;
}

class JVWSSHARED_EXPORT CAppDdeWnd : public QObject {
 public:
  static constexpr int kConnectTries = 300;
  static constexpr int kSendTries = 10;

  explicit CAppDdeWnd(std::chrono::milliseconds interval = std::chrono::seconds(1));
  ~CAppDdeWnd() override;

  // Binds the window to the browser item that opens it; false without one.
  bool Create(CApp* item);
  // Starts the work; false (and the object deletes itself) when the browser could not be
  // started. `args` are the launch's own, `arguments` what the browser starts with.
  bool Open(bool adult, const char* args, const std::string& document, const std::string& program,
            const std::string& commandArgs, const std::string& arguments);

 private:
  void OnTimer();
  void Finish();

  CApp* m_item = nullptr;
  std::unique_ptr<jv::DdeClient> m_conversation;
  int m_counter = 0;
  std::string m_address;
  bool m_busy = false;
  QTimer m_timer;
};
