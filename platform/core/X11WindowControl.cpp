/*
 * Lists, hides, shows, activates and closes other programs' windows over one X connection, and
 * reports when a window is minimised or restored by someone else. Calls send their requests on the
 * caller's thread, while a second thread waits for property changes and compares each window's
 * state with the one last seen. The two share states_ and expected_ under mutex_: requestIconify()
 * and map() note the state they aim for before they send the request, and the watch swallows
 * changes until it is reached. Replies of the X server are awaited outside the mutex.
 */
#include "X11WindowControl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "DataRoot.h"

namespace jv {
namespace {

// ICCCM WM_STATE values and the WM_CHANGE_STATE request that iconifies.
constexpr uint32_t kWithdrawnState = 0;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

// xcb allocates replies with malloc and leaves them to the caller to free. A null reply, as after
// an error, is held just as well.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Null when the request fails, as for a destroyed window. A property that is absent or of another
// type still gives a reply, but one without a value, so callers check format and length before
// they read.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t name, xcb_atom_t type, uint32_t words) {
  return own(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, words), nullptr));
}

// At most 16 MiB of a window's pictures are read: what four pictures of 1024 × 1024 take.
constexpr uint32_t kMaxIconWords = 4 * 1024 * 1024;

// The zero for only_if_exists makes the server create an atom it does not know, so NONE comes back
// only when the request fails.
xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
  auto reply = own(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool contains(const xcb_ewmh_get_atoms_reply_t& atoms, xcb_atom_t atom) {
  return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) !=
         atoms.atoms + atoms.atoms_len;
}

// ICCCM STRING properties are Latin-1.
std::string latin1ToUtf8(const char* text, size_t length) {
  std::string utf8;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // 0xE9 (é) becomes 0xC3 0xA9: 0xC0 | 3, then 0x80 | 0x29.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// Sends a client message of `type` about `window` with `data` to `destination`, for the
// clients that selected `eventMask` there (none: the destination's owner).
void sendClientMessage(xcb_connection_t* connection, xcb_window_t destination, uint32_t eventMask,
                       xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data) {
  // Zeroed, so the words that `data` leaves out go out as zero. data32 has room for five, and
  // `data` must not hold more.
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(connection, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
}

// Screens are records of varying length, so the wanted one is reached by stepping; XCB_NONE when
// there are fewer.
xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  return it.rem ? it.data->root : XCB_NONE;
}

// "host:number" of the display xcb_connect reached, without the screen.
std::string displayName() {
  char* host = nullptr;
  int display = 0;
  // A null name makes xcb read $DISPLAY, as xcb_connect does above all with its own null. The host
  // is allocated for the caller to free.
  if (!xcb_parse_display(nullptr, &host, &display, nullptr)) return {};
  std::string name = std::string(host ? host : "") + ":" + std::to_string(display);
  std::free(host);
  return name;
}

}  // namespace

std::unique_ptr<WindowControl> X11WindowControl::connect(std::string& why) {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  // xcb_connect returns an object even when it fails, and that object must be disconnected too.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    why = "cannot connect to X display " + displayName();
    return nullptr;
  }
  return std::unique_ptr<WindowControl>(new X11WindowControl(connection, screen, displayName()));
}

X11WindowControl::X11WindowControl(xcb_connection_t* connection, int screen,
                                   const std::string& display)
    : connection_(connection),
      screen_(screen),
      root_(rootOf(connection, screen)),
      wakeWindow_(xcb_generate_id(connection)),
      wmState_(intern(connection, "WM_STATE")),
      wmChangeState_(intern(connection, "WM_CHANGE_STATE")),
      wmProtocols_(intern(connection, "WM_PROTOCOLS")),
      wmDeleteWindow_(intern(connection, "WM_DELETE_WINDOW")),
      keyGrabs_(connection, root_),
      hidden_(runFolder() / "hidden-windows", display) {
  // Must come before syncClients() and the watch, as both use the atoms in ewmh_.
  xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
  // Input-only and never mapped, so nothing appears on screen.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  // The client list on the root tells when windows come and go.
  const uint32_t rootEvents[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
  // Selected before the first syncClients(), so a change of the list during that call waits as an
  // event for the watch.
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, rootEvents);
  syncClients();
  // Started last, because the watch uses what the lines above set up.
  watcher_ = std::thread([this] { watch(); });
}

X11WindowControl::~X11WindowControl() {
  // Set before the message goes out, since the watch returns only on a client message that finds
  // the flag true.
  stopping_ = true;
  sendClientMessage(connection_, wakeWindow_, XCB_EVENT_MASK_NO_EVENT, wakeWindow_, XCB_ATOM_NONE,
                    {});
  // Without the flush the message could stay in the output buffer, and join() would wait for ever.
  xcb_flush(connection_);
  watcher_.join();
  // The watch uses the EWMH data and the connection until it ends, so both go only after the join.
  xcb_ewmh_connection_wipe(&ewmh_);
  xcb_disconnect(connection_);
}

std::vector<ClientWindow> X11WindowControl::clientWindows() {
  std::vector<ClientWindow> windows;
  for (xcb_window_t id : clientList()) {
    auto attributes = own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, id), nullptr));
    if (!attributes) continue;  // gone meanwhile
    ClientWindow window;
    window.id = id;
    window.pid = pidOf(id);
    // This program's own windows are left out. A window that does not tell its process has pid 0
    // and stays in.
    if (window.pid == ::getpid()) continue;
    window.title = titleOf(id);
    window.windowClass = classOf(id);
    // Viewable asks for mapped ancestors too, so a window inside an unmapped frame is not visible.
    window.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    window.minimised = stateOf(id) == State::Minimised;
    window.taskbar = isTaskbar(id);
    windows.push_back(std::move(window));
  }
  return windows;
}

WindowIcon X11WindowControl::icon(WindowId window, int size) {
  auto data = property(connection_, window, ewmh_._NET_WM_ICON, XCB_ATOM_CARDINAL, kMaxIconWords);
  if (!data || data->format != 32) return {};
  // The length is in bytes, the count in words. A picture cut off by kMaxIconWords claims more
  // words than are left and so ends the list.
  return PickWindowIcon(static_cast<const uint32_t*>(xcb_get_property_value(data.get())),
                        size_t(xcb_get_property_value_length(data.get())) / 4, size);
}

bool X11WindowControl::hide(WindowId window) {
  if (!exists(window)) return false;
  // Asked before the lock is taken, as it waits for several replies.
  bool minimise = canMinimise(window);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    hidden_.add(window);  // recorded before it disappears, so a crash cannot lose it
  }
  if (minimise) {
    requestIconify(window);
  } else {
    // No expectation is noted here: onStateChange() reports only moves between normal and
    // minimised, and an unmapped window becomes withdrawn once the window manager updates its
    // WM_STATE.
    xcb_unmap_window(connection_, window);
  }
  xcb_flush(connection_);
  return true;
}

void X11WindowControl::showHidden() {
  std::vector<WindowId> windows;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    windows = hidden_.takeAll();
  }
  // Runs on a copy without the lock, because map() takes mutex_ itself through expect() and a
  // std::mutex must not be locked twice by one thread.
  for (WindowId window : windows) map(window);  // a window destroyed meanwhile is skipped
}

std::vector<WindowId> X11WindowControl::hiddenWindows() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return hidden_.windows();
}

// The window is taken out of the record whether or not mapping works; the result tells only of the
// mapping.
bool X11WindowControl::show(WindowId window) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    hidden_.remove(window);
  }
  return map(window);
}

bool X11WindowControl::activate(WindowId window) {
  if (!exists(window)) return false;
  if (windowManagerSupports(ewmh_._NET_ACTIVE_WINDOW)) {
    // Activating a minimised window restores it; noted here, that change is not reported as
    // RestoreRequested.
    expect(window, State::Normal);
    xcb_ewmh_request_change_active_window(
        &ewmh_, screen_, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, XCB_NONE);
  } else {
    const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    // With no window manager to ask, the steps are done directly. Mapping comes first, because the
    // server refuses the focus to a window that is not viewable.
    xcb_map_window(connection_, window);
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  }
  xcb_flush(connection_);
  return true;
}

// Unlike hide(), this neither records the window nor falls back to unmapping it. True means that
// the request went out, not that the window is minimised yet.
bool X11WindowControl::minimise(WindowId window) {
  if (!exists(window) || !canMinimise(window)) return false;
  requestIconify(window);
  xcb_flush(connection_);
  return true;
}

// Through the window manager when it offers it, else the client's own WM_DELETE_WINDOW.
bool X11WindowControl::close(WindowId window) {
  if (!exists(window)) return false;
  if (windowManagerSupports(ewmh_._NET_CLOSE_WINDOW)) {
    xcb_ewmh_request_close_window(&ewmh_, screen_, window, XCB_CURRENT_TIME,
                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
  } else {
    // A program that does not take the request is not killed; false tells the caller that nothing
    // was sent.
    if (!takesDeleteRequest(window)) return false;
    sendClientMessage(connection_, window, XCB_EVENT_MASK_NO_EVENT, window, wmProtocols_,
                      {wmDeleteWindow_, XCB_CURRENT_TIME});
  }
  xcb_flush(connection_);
  return true;
}

// Presses of a grabbed chord arrive on this connection, where watch() drops them.
bool X11WindowControl::grabKeys(const std::vector<KeyChord>& chords) {
  return keyGrabs_.grab(chords);
}

void X11WindowControl::releaseKeys() {
  keyGrabs_.releaseAll();
}

std::vector<xcb_window_t> X11WindowControl::clientList() {
  xcb_ewmh_get_windows_reply_t list;
  if (!xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, screen_), &list,
                                      nullptr)) {
    return {};
  }
  // Copied before the wipe, which frees the reply that list.windows points into.
  std::vector<xcb_window_t> windows(list.windows, list.windows + list.windows_len);
  xcb_ewmh_get_windows_reply_wipe(&list);
  return windows;
}

// Minimised is ICCCM's iconic state, or EWMH's hidden state that some window managers use
// alone.
X11WindowControl::State X11WindowControl::stateOf(xcb_window_t window) {
  // Sent before the wait for WM_STATE, so both questions share one round trip.
  xcb_get_property_cookie_t hints = xcb_ewmh_get_wm_state(&ewmh_, window);
  auto wmState = property(connection_, window, wmState_, wmState_, 2);
  xcb_ewmh_get_atoms_reply_t states;
  bool hidden = false;
  if (xcb_ewmh_get_wm_state_reply(&ewmh_, hints, &states, nullptr)) {
    hidden = contains(states, ewmh_._NET_WM_STATE_HIDDEN);
    xcb_ewmh_get_atoms_reply_wipe(&states);
  }
  // A missing or unreadable WM_STATE counts as withdrawn, so without a window manager that sets it
  // no window is normal or minimised.
  uint32_t state = kWithdrawnState;
  if (wmState && wmState->format == 32 && xcb_get_property_value_length(wmState.get()) >= 4) {
    state = *static_cast<const uint32_t*>(xcb_get_property_value(wmState.get()));
  }
  // Hidden counts only beside a normal WM_STATE: 1 with hidden is Minimised, 0 with hidden stays
  // Withdrawn.
  if (state == kIconicState || (state == kNormalState && hidden)) return State::Minimised;
  return state == kNormalState ? State::Normal : State::Withdrawn;
}

int X11WindowControl::pidOf(xcb_window_t window) {
  // Stays 0 when the window has no _NET_WM_PID or is gone.
  uint32_t pid = 0;
  xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, window), &pid, nullptr);
  return static_cast<int>(pid);
}

std::string X11WindowControl::titleOf(xcb_window_t window) {
  xcb_ewmh_get_utf8_strings_reply_t name;
  if (xcb_ewmh_get_wm_name_reply(&ewmh_, xcb_ewmh_get_wm_name(&ewmh_, window), &name, nullptr)) {
    std::string title(name.strings, name.strings_len);
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    return title;
  }
  // 256 words cut an old-style title at 1024 bytes. Any type is accepted, as programs store this
  // property as STRING or as UTF8_STRING.
  auto legacy = property(connection_, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 256);
  if (!legacy || legacy->format != 8) return {};
  const char* text = static_cast<const char*>(xcb_get_property_value(legacy.get()));
  size_t length = xcb_get_property_value_length(legacy.get());
  return legacy->type == ewmh_.UTF8_STRING ? std::string(text, length) : latin1ToUtf8(text, length);
}

// WM_CLASS holds "instance\0class\0".
std::string X11WindowControl::classOf(xcb_window_t window) {
  auto names = property(connection_, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
  if (!names || names->format != 8) return {};
  const char* text = static_cast<const char*>(xcb_get_property_value(names.get()));
  size_t length = xcb_get_property_value_length(names.get());
  // In "xterm\0XTerm\0" the first null is at 5, so the class starts at 6. Without a null there is
  // no class part.
  size_t instanceEnd = std::string_view(text, length).find('\0');
  if (instanceEnd == std::string_view::npos) return {};
  // Copied into a string so that strlen() finds an end even when the property lacks its last null.
  std::string windowClass(text + instanceEnd + 1, length - instanceEnd - 1);
  return latin1ToUtf8(windowClass.c_str(), std::strlen(windowClass.c_str()));
}

bool X11WindowControl::isTaskbar(xcb_window_t window) {
  xcb_ewmh_get_atoms_reply_t types;
  if (!xcb_ewmh_get_wm_window_type_reply(&ewmh_, xcb_ewmh_get_wm_window_type(&ewmh_, window),
                                         &types, nullptr)) {
    return false;
  }
  // A window may list several types in order of preference; a dock at any place among them counts.
  bool dock = contains(types, ewmh_._NET_WM_WINDOW_TYPE_DOCK);
  xcb_ewmh_get_atoms_reply_wipe(&types);
  return dock;
}

bool X11WindowControl::isTransient(xcb_window_t window) {
  // It is enough that the property holds a value; which window it names is not looked at.
  auto owner = property(connection_, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
  return owner && owner->format == 32 && xcb_get_property_value_length(owner.get()) >= 4;
}

// ICCCM: a client that lists WM_DELETE_WINDOW in WM_PROTOCOLS closes the window on request.
bool X11WindowControl::takesDeleteRequest(xcb_window_t window) {
  auto protocols = property(connection_, window, wmProtocols_, XCB_ATOM_ATOM, 32);
  if (!protocols || protocols->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols.get()));
  // The length is in bytes, hence the division by four. At most 32 protocols are read.
  const xcb_atom_t* end = atoms + xcb_get_property_value_length(protocols.get()) / 4;
  return std::find(atoms, end, wmDeleteWindow_) != end;
}

// The window can be destroyed right after a true. Errors of unchecked requests sent to it then
// reach watch(), which drops them.
bool X11WindowControl::exists(xcb_window_t window) {
  return own(xcb_get_window_attributes_reply(
             connection_, xcb_get_window_attributes(connection_, window), nullptr)) != nullptr;
}

// The root's check window outlives a window manager that died only as a dangling id, or as a
// window that no longer names itself.
bool X11WindowControl::windowManagerRunning() {
  // The root must name a check window, and that window must name itself: 0x400001 on the root
  // counts only if window 0x400001 also holds 0x400001.
  xcb_window_t check = XCB_NONE;
  xcb_window_t self = XCB_NONE;
  return xcb_ewmh_get_supporting_wm_check_reply(
             &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, root_), &check, nullptr) &&
         check != XCB_NONE &&
         xcb_ewmh_get_supporting_wm_check_reply(
             &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, check), &self, nullptr) &&
         self == check;
}

// A hint counts only while a window manager runs: _NET_SUPPORTED outlives one that died.
bool X11WindowControl::windowManagerSupports(xcb_atom_t hint) {
  // Asked anew on each call, so a window manager that started or ended meanwhile counts at once.
  if (!windowManagerRunning()) return false;
  xcb_ewmh_get_atoms_reply_t supported;
  if (!xcb_ewmh_get_supported_reply(&ewmh_, xcb_ewmh_get_supported(&ewmh_, screen_), &supported,
                                    nullptr)) {
    return false;
  }
  bool found = contains(supported, hint);
  xcb_ewmh_get_atoms_reply_wipe(&supported);
  return found;
}

// Iconify needs a window manager; one that publishes allowed actions must allow it for this
// window (panels and splash screens usually cannot be minimised).
bool X11WindowControl::canMinimise(xcb_window_t window) {
  // Support for _NET_CLIENT_LIST is taken as the sign of a running window manager that can
  // iconify.
  if (!windowManagerSupports(ewmh_._NET_CLIENT_LIST)) return false;
  if (!windowManagerSupports(ewmh_._NET_WM_ALLOWED_ACTIONS)) return true;
  xcb_ewmh_get_atoms_reply_t actions;
  if (!xcb_ewmh_get_wm_allowed_actions_reply(
          &ewmh_, xcb_ewmh_get_wm_allowed_actions(&ewmh_, window), &actions, nullptr)) {
    // The window manager publishes allowed actions but this window has none to read, so minimising
    // counts as not allowed.
    return false;
  }
  bool allowed = contains(actions, ewmh_._NET_WM_ACTION_MINIMIZE);
  xcb_ewmh_get_atoms_reply_wipe(&actions);
  return allowed;
}

// Notes that this control moves `window` to `state`: the watch stays silent until the window
// gets there, so the steps of its own hiding and showing are not reported even when the watch
// sees them late. Nothing is noted when the window is there already, as no change would come
// to end the silence.
void X11WindowControl::expect(xcb_window_t window, State state) {
  // Read before the lock, because it waits for the server.
  State current = stateOf(window);
  std::lock_guard<std::mutex> hold(mutex_);
  // An older expectation is replaced even when the window is in `state` already, as its change may
  // still be on the way. If show() follows minimise() before the window manager acts, the window
  // is still Normal, yet Minimised must give way to Normal; the late Minimised is then swallowed
  // and the Normal after it ends the silence.
  if (expected_.count(window) || current != state) expected_[window] = state;
}

// ICCCM's request to iconify, which the window manager carries out; the watch stays silent.
void X11WindowControl::requestIconify(xcb_window_t window) {
  // Noted before the request goes out, or the watch could see the change first and report it.
  expect(window, State::Minimised);
  sendClientMessage(connection_, root_,
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                    window, wmChangeState_, {kIconicState});
}

bool X11WindowControl::map(xcb_window_t window) {
  expect(window, State::Normal);
  // The check waits for the server's answer and sends out what is buffered, so no flush is needed.
  xcb_generic_error_t* error =
      xcb_request_check(connection_, xcb_map_window_checked(connection_, window));
  if (!error) return true;
  std::free(error);
  std::lock_guard<std::mutex> hold(mutex_);
  // No change will come from a map that failed, and an expectation left behind would keep the
  // watch silent.
  expected_.erase(window);
  return false;
}

void X11WindowControl::watch() {
  // Blocks until an event comes, and ends the loop with null when the connection breaks.
  while (auto event = own(xcb_wait_for_event(connection_))) {
    // The top bit marks events sent by xcb_send_event, as the destructor's is; without it the type
    // compares equal.
    uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE && stopping_) return;
    if (type != XCB_PROPERTY_NOTIFY) continue;  // errors of stale windows, grabbed keys
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
    if (change->window == root_) {
      if (change->atom == ewmh_._NET_CLIENT_LIST) syncClients();
    } else if (change->atom == wmState_ || change->atom == ewmh_._NET_WM_STATE) {
      // One step may change both properties. The second call then finds the state it already knows
      // and reports nothing.
      onStateChange(change->window);
    }
  }
}

// Starts watching windows that joined the client list and forgets those that left it.
void X11WindowControl::syncClients() {
  // Runs in the constructor before the watch starts and afterwards only on the watch's thread, so
  // states_ gains no window between the two locked parts.
  std::vector<xcb_window_t> listed = clientList();
  std::vector<xcb_window_t> joined;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (auto it = states_.begin(); it != states_.end();) {
      if (std::find(listed.begin(), listed.end(), it->first) != listed.end()) {
        ++it;
      } else {
        // Left behind, it would silence a later window that is given the same id.
        expected_.erase(it->first);
        it = states_.erase(it);
      }
    }
    for (xcb_window_t window : listed) {
      if (!states_.count(window)) joined.push_back(window);
    }
  }
  const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
  for (xcb_window_t window : joined) {
    // Selected before the state is read, so no change slips in between.
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, events);
    State state = stateOf(window);
    std::lock_guard<std::mutex> hold(mutex_);
    states_.emplace(window, state);
    // The window got where this control was moving it before it was watched, so no further change
    // need come to clear the expectation.
    if (auto expected = expected_.find(window);
        expected != expected_.end() && expected->second == state) {
      expected_.erase(expected);
    }
  }
}

void X11WindowControl::onStateChange(xcb_window_t window) {
  State now = stateOf(window);
  std::optional<WindowEvent::Kind> kind;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    auto known = states_.find(window);
    // The window has left the client list, and its last events are of no interest.
    if (known == states_.end()) return;
    // Stored even during a silence, so the next comparison starts from the true state.
    State before = std::exchange(known->second, now);
    auto expected = expected_.find(window);
    if (expected != expected_.end()) {
      // With Minimised expected, a Withdrawn on the way is swallowed and the expectation stays;
      // Minimised is swallowed too but ends it, and the next change can be reported.
      if (expected->second == now) expected_.erase(expected);
      return;
    }
    if (before == State::Normal && now == State::Minimised) kind = WindowEvent::Kind::Minimised;
    if (before == State::Minimised && now == State::Normal) {
      kind = WindowEvent::Kind::RestoreRequested;
    }
  }
  // Reported without the lock, so a handler that calls hide() or show() does not deadlock on
  // mutex_. It runs on the watch's thread.
  if (kind) report(WindowEvent{*kind, window, pidOf(window), isTransient(window)});
}

}  // namespace jv
