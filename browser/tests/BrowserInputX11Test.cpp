// jbrowser under a real pointer and keyboard (XTest) on the test X server: the short-cuts a
// child must not use and the right button reach nothing, and the print button prints the page
// on the desk's printer without a dialog. These tests move the pointer and type, so they run
// alone.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QPrinter>
#include <fstream>
#include <sstream>

#include "BrowserX11Fixture.h"
#include "CPrintSettings.h"
#include "X11TestSupport.h"

namespace jv {
namespace {

constexpr uint32_t kControl = 0xFFE3;  // Control_L

// Input as a person gives it, on a connection of the test's own.
class Person {
 public:
  void click(QPoint at, uint8_t button) {
    fake(XCB_MOTION_NOTIFY, 0, at);
    fake(XCB_BUTTON_PRESS, button);
    fake(XCB_BUTTON_RELEASE, button);
  }
  // A key with Control held, or alone.
  void type(uint32_t keysym, bool control) {
    const xcb_keycode_t ctrl = display_.keycodeOf(kControl), key = display_.keycodeOf(keysym);
    if (control) fake(XCB_KEY_PRESS, ctrl);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    if (control) fake(XCB_KEY_RELEASE, ctrl);
  }
  // The top-left corner of a window's inside on the screen.
  QPoint origin(WindowId window) {
    xcb_connection_t* c = display_.connection();
    auto* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), display_.root(), 0, 0), nullptr);
    QPoint at = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return at;
  }

 private:
  void fake(uint8_t type, uint8_t detail, QPoint at = {}) {
    xcb_test_fake_input(display_.connection(), type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? display_.root() : XCB_NONE, int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_flush(display_.connection());
    std::this_thread::sleep_for(100ms);
  }

  test::Observer display_;
};

using BrowserInput = BrowserX11;

// The page writes into its title every key and button it gets (the Control key alone aside).
TEST_F(BrowserInput, ShortcutsAndTheRightButtonReachNothing) {
  deskReply = 600;
  const std::string page =
      writePage("keys.html",
                "<html><head><title>READY</title></head><body style='height:600px'><script>\n"
                "let seen = '';\n"
                "function note(what) { seen += what; document.title = 'SEEN ' + seen; }\n"
                "addEventListener('keydown', e => {\n"
                "  if (e.key !== 'Control') note((e.ctrlKey ? '^' : '') + e.key);\n"
                "});\n"
                "addEventListener('mousedown', e => note('B' + e.button));\n"
                "addEventListener('contextmenu', e => note('M'));\n"
                "</script></body></html>\n");
  startBrowser();
  open(page);
  ASSERT_TRUE(showsTitle("READY"));
  Person person;
  const QPoint inPage = person.origin(browserWindows()[0].id) + QPoint(200, 300);
  person.click(inPage, 1);
  ASSERT_TRUE(showsTitle("SEEN B0")) << "the page gets the left button";
  person.type('p', true);
  person.type('n', true);
  person.click(inPage, 3);
  person.type('x', false);
  EXPECT_TRUE(showsTitle("SEEN B0x")) << browserWindows()[0].title;
  EXPECT_EQ(browserWindows().size(), 1u) << "no new window";
  size_t others = 0;
  for (const ClientWindow& window : control_->clientWindows())
    others += window.pid == browserWindows()[0].pid && !window.title.ends_with("Joyvale");
  EXPECT_EQ(others, 0u) << "no menu or print dialog";
}

// The desk's set-up chose the PDF printer; documents go to the test's own folder.
TEST_F(BrowserInput, ThePrintButtonWritesThePageToAPdfFile) {
  deskReply = 600;
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(CPrintSettings().WritePrinterFile(pdf));
  const fs::path documents = root_.path() / "documents";
  fs::create_directories(root_.path() / "config");
  test::writeText((root_.path() / "config/user-dirs.dirs").string(),
                  "XDG_DOCUMENTS_DIR=\"" + documents.string() + "\"\n");
  ::setenv("XDG_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
  const std::string page =
      writePage("print.html",
                "<html><head><title>DESSIN</title></head><body><h1>Un dessin</h1></body></html>\n");
  startBrowser();
  ::unsetenv("XDG_CONFIG_HOME");
  open(page);
  ASSERT_TRUE(showsTitle("DESSIN"));
  // The print button: the sixth of the tool bar, each 64 wide and 3 apart from x 6, y 9.
  Person person;
  person.click(person.origin(browserWindows()[0].id) + QPoint(6 + 5 * 67 + 32, 9 + 26), 1);
  fs::path written;
  ASSERT_TRUE(eventually([&] {
    if (!fs::is_directory(documents)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(documents)) {
      if (entry.path().extension() == ".pdf" && entry.file_size() > 1000) written = entry.path();
    }
    return !written.empty();
  })) << test::readText(root_.file("browser0.err"));
  EXPECT_EQ(written.filename().string().rfind("DESSIN ", 0), 0u) << written;
  std::this_thread::sleep_for(1s);  // the job's last bytes
  std::ifstream in(written, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().rfind("%PDF", 0), 0u);
  EXPECT_NE(bytes.str().find("/Type /Page"), std::string::npos) << "a page";
}

}  // namespace
}  // namespace jv
