/*
 * Delivers one address to the browser and then disposes of itself. Open settles the address,
 * connects or starts the browser, and leaves the rest to the timer; OnTimer first gains a
 * conversation, then sends the command through it. Both stages share one counter, and the end of
 * either path goes through deleteLater, so the object needs a running event loop.
 */
#include "CAppDdeWnd.h"

#include "CApp.h"
#include "DdeClient.h"
#include "DeskStrings.h"
#include "ProgramLaunchHost.h"

namespace {

std::unique_ptr<jv::DdeClient> ConnectToBrowser() {
  return jv::DdeClient::connect(jv::DeskString(jv::IDS_DDE_SERVICE_JBROWSER), "System");
}

}  // namespace

CAppDdeWnd::CAppDdeWnd(std::chrono::milliseconds interval) {
  m_timer.setInterval(interval);
  connect(&m_timer, &QTimer::timeout, this, &CAppDdeWnd::OnTimer);
}

// Defined here because the header only declares DdeClient, and unique_ptr needs the full type to
// delete it.
CAppDdeWnd::~CAppDdeWnd() = default;

bool CAppDdeWnd::Create(CApp* item) {
  m_item = item;
  return item != nullptr;
}

bool CAppDdeWnd::Open(bool adult, const char*, const std::string& document,
                      const std::string& program, const std::string& commandArgs,
                      const std::string& arguments) {
  if (!m_item) {
    deleteLater();
    return false;
  }
  const std::string browserArguments =
      arguments + (arguments.empty() ? "" : " ") + jv::DeskString(jv::IDS_BROWSER_OPEN_SWITCH);
  ProgramLaunchHost* host = GetProgramLaunchHost();
  // The address is settled now: the item may be gone by the time the browser answers.
  if (!document.empty()) {
    m_address = document;
  } else if (!commandArgs.empty()) {
    m_address = m_item->GetFullPath();
  } else if (host) {
    m_address = host->StartPageAddress();
  }
  // Without a DDE server there is nobody to talk to, so the plain start is the whole job and the
  // timer stays off.
  if (host && !host->HasDdeServer()) {
    const bool started = m_item->LaunchPlain(adult, program, commandArgs, browserArguments);
    deleteLater();
    return started;
  }
  m_conversation = ConnectToBrowser();
  // The browser is started only if the connection failed; one that already answers is reused.
  if (!m_conversation && !m_item->LaunchPlain(adult, program, commandArgs, browserArguments)) {
    deleteLater();
    return false;
  }
  m_item = nullptr;
  m_counter = 0;
  m_timer.start();
  return true;
}

void CAppDdeWnd::OnTimer() {
  // A tick that arrives while an earlier one is still at work is dropped.
  if (m_busy) return;
  m_busy = true;
  if (!m_conversation) {
    if (m_counter >= kConnectTries) {
      Finish();  // the browser never answered
    } else {
      ++m_counter;
      m_conversation = ConnectToBrowser();
      // The sending stage gets its full number of tries, however many ticks connecting took.
      if (m_conversation) m_counter = 0;
    }
  } else if (m_counter >= kSendTries) {
    Finish();
  } else {
    ++m_counter;
    if (m_conversation->connected()) {
      m_conversation->execute("[open(\"" + m_address + "\")]");
      Finish();
    }
  }
  // Still valid after Finish, since deleteLater leaves the object alive until control returns to
  // the event loop.
  m_busy = false;
}

void CAppDdeWnd::Finish() {
  m_timer.stop();
  m_conversation.reset();
  deleteLater();
}
