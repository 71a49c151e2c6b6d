// The window control on X11: EWMH client list, iconify and restore through the window
// manager, a watch of WM_STATE and _NET_WM_STATE, and key grabs, on a connection of its own.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "HiddenWindowRecord.h"
#include "WindowControl.h"
#include "X11KeyGrabs.h"

namespace jv {

class X11WindowControl final : public WindowControl {
 public:
  // Connects to $DISPLAY; null with `why` set when that fails.
  static std::unique_ptr<WindowControl> connect(std::string& why);
  ~X11WindowControl() override;

  bool available() const override { return true; }
  bool windowManagerRunning() override;
  std::vector<ClientWindow> clientWindows() override;
  WindowIcon icon(WindowId window, int size) override;
  bool hide(WindowId window) override;
  void showHidden() override;
  std::vector<WindowId> hiddenWindows() const override;
  bool show(WindowId window) override;
  bool activate(WindowId window) override;
  bool minimise(WindowId window) override;
  bool close(WindowId window) override;
  bool grabKeys(const std::vector<KeyChord>& chords) override;
  void releaseKeys() override;

 private:
  // What the watch knows of a client window.
  enum class State { Withdrawn, Normal, Minimised };

  X11WindowControl(xcb_connection_t* connection, int screen, const std::string& display);

  std::vector<xcb_window_t> clientList();
  State stateOf(xcb_window_t window);
  int pidOf(xcb_window_t window);
  std::string titleOf(xcb_window_t window);
  std::string classOf(xcb_window_t window);
  bool isTaskbar(xcb_window_t window);
  bool isTransient(xcb_window_t window);
  bool takesDeleteRequest(xcb_window_t window);
  bool exists(xcb_window_t window);
  bool windowManagerSupports(xcb_atom_t hint);
  bool canMinimise(xcb_window_t window);
  // Notes that this control moves `window` to `state`, so the watch does not report it.
  void expect(xcb_window_t window, State state);
  void requestIconify(xcb_window_t window);
  bool map(xcb_window_t window);

  void watch();
  void syncClients();
  void onStateChange(xcb_window_t window);

  xcb_connection_t* connection_;
  xcb_ewmh_connection_t ewmh_;
  int screen_;
  xcb_window_t root_;
  xcb_window_t wakeWindow_;  // the destructor wakes the watch with a message to it
  xcb_atom_t wmState_;
  xcb_atom_t wmChangeState_;
  xcb_atom_t wmProtocols_;
  xcb_atom_t wmDeleteWindow_;
  X11KeyGrabs keyGrabs_;

  mutable std::mutex mutex_;                // guards what follows
  std::map<xcb_window_t, State> states_;    // every listed client, as last seen
  std::map<xcb_window_t, State> expected_;  // where this control is moving a window
  HiddenWindowRecord hidden_;

  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace jv
