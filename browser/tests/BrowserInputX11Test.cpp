// jbrowser under a real pointer and keyboard (XTest) on the test X server: the short-cuts a
// child must not use and the right button reach nothing, and the print button prints the page
// on the desk's printer without a dialog. These tests move the pointer and type, so they run
// alone.
#include <QPrinter>
#include <fstream>
#include <sstream>

#include "BrowserPerson.h"
#include "BrowserX11Fixture.h"
#include "CPrintSettings.h"

namespace jv {
namespace {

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
  const QPoint inPage = person.origin(shownBrowser().id) + QPoint(200, 300);
  person.click(inPage, 1);
  ASSERT_TRUE(showsTitle("SEEN B0")) << "the page gets the left button";
  person.type('p', true);
  person.type('n', true);
  person.click(inPage, 3);
  person.type('x', false);
  EXPECT_TRUE(showsTitle("SEEN B0x")) << shownBrowser().title;
  EXPECT_EQ(browserWindows().size(), 1u) << "no new window";
  size_t others = 0;
  const int browser = shownBrowser().pid;
  for (const ClientWindow& window : control_->clientWindows())
    others += window.pid == browser && !window.title.ends_with("Joyvale");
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
  person.click(person.origin(shownBrowser().id) + QPoint(6 + 5 * 67 + 32, 9 + 26), 1);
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
