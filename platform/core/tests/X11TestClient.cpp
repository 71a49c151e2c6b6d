// A stand-in for another program on the desktop: maps one top-level window, prints its id and
// lives until it is killed, its display goes away or the window manager asks it to close.
//
//   jvplatform_x11_client <title> [normal|dock|dialog|icon]
//
// "dock" makes the window a panel, which window managers do not let anyone minimise; "dialog"
// also maps a dialog transient for the window and prints its id on a second line; "icon" gives
// the window its own picture in two sizes (_NET_WM_ICON): 16 × 16 yellow, then 32 × 32
// magenta with a transparent top-left corner, then the start of a 64 × 64 picture cut short.
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  xcb_atom_t result = reply ? reply->atom : 0;
  std::free(reply);
  return result;
}

void setProperty(xcb_connection_t* connection, xcb_window_t window, const char* name,
                 xcb_atom_t type, uint8_t format, uint32_t count, const void* data) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, name), type,
                      format, count, data);
}

xcb_window_t createWindow(xcb_connection_t* connection, const std::string& title,
                          const char* windowClass, size_t classSize) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_window_t window = xcb_generate_id(connection);
  const uint32_t values[] = {screen->white_pixel};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 200, 120, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
  setProperty(connection, window, "_NET_WM_NAME", atom(connection, "UTF8_STRING"), 8, title.size(),
              title.data());
  setProperty(connection, window, "WM_CLASS", XCB_ATOM_STRING, 8, classSize, windowClass);
  uint32_t pid = ::getpid();
  setProperty(connection, window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
  setProperty(connection, window, "WM_PROTOCOLS", XCB_ATOM_ATOM, 32, 1, &deleteWindow);
  return window;
}

// _NET_WM_ICON: width, height and the ARGB pixels of each picture, one after the other.
void setIcon(xcb_connection_t* connection, xcb_window_t window) {
  std::vector<uint32_t> data;
  for (const auto& [side, colour] : {std::pair{16u, 0xFFFFFF00u}, std::pair{32u, 0xFFFF00FFu}}) {
    data.push_back(side);
    data.push_back(side);
    data.insert(data.end(), size_t(side) * side, colour);
  }
  data[2 + 16 * 16 + 2] = 0;  // the big one's top-left pixel
  // A third picture that claims more pixels than the property holds.
  data.insert(data.end(), {64u, 64u, 0xFF000000u, 0xFF000000u});
  setProperty(connection, window, "_NET_WM_ICON", XCB_ATOM_CARDINAL, 32, data.size(), data.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  static const char kClass[] = "jvclient\0JvTestClient";
  std::string kind = argc > 2 ? argv[2] : "normal";
  xcb_window_t window = createWindow(connection, argv[1], kClass, sizeof kClass);
  if (kind == "dock") {
    xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    setProperty(connection, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, 1, &dock);
  }
  if (kind == "icon") setIcon(connection, window);
  xcb_map_window(connection, window);
  xcb_window_t dialog = XCB_NONE;
  if (kind == "dialog") {
    dialog = createWindow(connection, std::string(argv[1]) + " (dialogue)", kClass, sizeof kClass);
    setProperty(connection, dialog, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_map_window(connection, dialog);
  }
  xcb_flush(connection);
  std::printf("0x%x\n", window);
  if (dialog != XCB_NONE) std::printf("0x%x\n", dialog);
  std::fflush(stdout);

  xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    bool closing =
        (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
        reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == deleteWindow;
    std::free(event);
    if (closing) break;
  }
  xcb_disconnect(connection);
  return 0;
}
