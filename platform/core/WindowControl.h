// Control of other programs' top-level windows: the desk hides them while a child uses it,
// shows them again, hears when one is minimised or restored, and keeps certain keys from them.
//
// On X11 this is the EWMH client list, iconify and restore through the window manager, a
// WM_STATE watch and passive key grabs. Anywhere else (no display, Wayland, offscreen) a null
// control says so once on stderr and does nothing.
//
// Calls come from the desk's GUI thread, and from listeners, which are called on the control's
// own watch thread (a GUI forwards each report by a queued call); keys are grabbed and released
// from one thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "WindowIcon.h"

namespace jv {

using WindowId = uint32_t;

// One top-level window of another client, as the window manager lists it.
struct ClientWindow {
  WindowId id = 0;
  int pid = 0;              // owner's process id; 0 when the window does not tell
  std::string title;        // UTF-8
  std::string windowClass;  // the class part of WM_CLASS
  bool visible = false;     // mapped and viewable (neither minimised nor hidden)
  bool minimised = false;
  bool taskbar = false;  // a panel or taskbar (window type dock)
};

// A report about another client's window, caused by someone other than this control.
struct WindowEvent {
  enum class Kind {
    Minimised,         // it was minimised
    RestoreRequested,  // it left the minimised state: its program or the user restores it
  };
  Kind kind;
  WindowId window;
  int pid;                 // owner's process id; 0 when unknown
  bool transient = false;  // a dialog or other window that belongs to another (WM_TRANSIENT_FOR)
};

// X11 modifier masks of a key chord.
enum KeyModifier : uint16_t {
  kShift = 1 << 0,
  kControl = 1 << 2,
  kAlt = 1 << 3,
  kSuper = 1 << 6,
};

// A key (an X keysym, e.g. 0xffc1 for F4 or 'a') with the modifiers that must be held.
// Caps Lock and Num Lock never matter.
struct KeyChord {
  uint32_t keysym;
  uint16_t modifiers;
};

class WindowControl {
 public:
  using Listener = std::function<void(const WindowEvent&)>;
  using ListenerId = uint64_t;

  // The X11 control when an X display is reachable (DISPLAY set, not a Wayland session, Qt not
  // told to use another platform such as offscreen); otherwise the null control.
  static std::unique_ptr<WindowControl> create();
  // The process's control, made by create() on first use and kept while anyone holds it: the
  // desk and the libraries it loads share it, so one watch and one hidden-window record serve
  // them all.
  static std::shared_ptr<WindowControl> shared();

  virtual ~WindowControl() = default;
  WindowControl(const WindowControl&) = delete;
  WindowControl& operator=(const WindowControl&) = delete;

  // False for the null control.
  virtual bool available() const = 0;
  // Whether an EWMH window manager runs now: the root window names a check window that exists
  // and names itself. In a desktop session, once one runs no logon is still going on.
  virtual bool windowManagerRunning() = 0;

  // Every report goes to each listener, on the watch thread, one report at a time.
  ListenerId addListener(Listener listener);
  // Once this returns, the listener runs no more (a report being delivered on another thread
  // is waited for; a listener may remove itself or others).
  void removeListener(ListenerId id);

  // The managed top-level windows of other processes, in the window manager's order.
  virtual std::vector<ClientWindow> clientWindows() = 0;
  // The window's own picture (on X11 its _NET_WM_ICON): of the sizes it gives, the smallest
  // at least `size` wide, else the widest; empty when it gives none.
  virtual WindowIcon icon(WindowId window, int size) = 0;

  // Hides `window`: iconified where the window manager allows it, else unmapped. The window is
  // remembered (once) until shown again, also in <run>/hidden-windows, so that a later start
  // after a crash takes the record over. False when the window does not exist.
  virtual bool hide(WindowId window) = 0;
  // Shows every remembered window again, in the order they were hidden, skipping those that
  // no longer exist, and forgets them.
  virtual void showHidden() = 0;
  // The remembered windows, in the order they were hidden.
  virtual std::vector<WindowId> hiddenWindows() const = 0;
  // Shows one window again (restores it when minimised) and forgets it if it was remembered.
  virtual bool show(WindowId window) = 0;

  // Raises `window`, restores it when minimised and gives it the keyboard focus.
  virtual bool activate(WindowId window) = 0;
  // Asks the window manager to minimise `window` without activating it; it is not remembered,
  // its program or the user brings it back. False when it does not exist or cannot be
  // minimised.
  virtual bool minimise(WindowId window) = 0;
  // Asks `window` to close, as its close button does: through the window manager when it
  // offers that, else the program's own WM_DELETE_WINDOW. The program may ask the user first
  // or refuse; nothing is ever killed. False when the request could not be made.
  virtual bool close(WindowId window) = 0;

  // Takes `chords` from every other client: pressing one reaches nobody. False when one of
  // them could not be taken (another client holds it, or no key makes it); the others are
  // held anyway.
  virtual bool grabKeys(const std::vector<KeyChord>& chords) = 0;
  // Gives every held chord back.
  virtual void releaseKeys() = 0;

 protected:
  WindowControl() = default;
  // Hands `event` to every listener.
  void report(const WindowEvent& event);

 private:
  // Held while a report is delivered, so a removal waits for it; recursive, so a listener may
  // add or remove listeners.
  std::recursive_mutex listenersMutex_;
  std::map<ListenerId, Listener> listeners_;
  ListenerId nextListener_ = 1;
};

}  // namespace jv
