/*
 * Builds synthetic French HTML pages by appending fragments to one string. GeneratePages() seeds
 * one random generator and hands it to a new Page for each result; make() writes the head, adds
 * nested blocks until the wanted size is reached, then closes the body. The draws share that one
 * sequence, so adding, removing or reordering a pick() changes what follows it, later pages
 * included.
 */
#include "PageGenerator.h"

#include <random>

namespace {

// One page under construction: the private methods append to text_, so the order of calls is the
// order of the markup.
class Page {
 public:
  // The generator is held by reference and must outlive the page.
  explicit Page(std::mt19937& random) : random_(random) {}

  // `size` is a lower limit for the text before the closing script: the last block is finished
  // even when it passes the limit. Call it once per object, because text_ is moved out at the end.
  std::string make(size_t size) {
    text_ =
        "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">\n"
        "<title>Les animaux de la ferme &amp; du jardin</title>\n"
        "<link rel=\"stylesheet\" href=\"/css/site.css?v=3\">\n";
    style();
    script();
    text_ += "</head>\n<body class=\"page home\" onload=\"init()\">\n";
    while (text_.size() < size) block(0);
    script();
    text_ += "</body></html>\n";
    return std::move(text_);
  }

 private:
  // Uniform in 0 to n - 1, so n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void words(int n) {
    static const char* kWords[] = {
        "la",     "vache",    "mange", "de",    "l'herbe",    "verte", "&eacute;t&eacute;",
        "le",     "cheval",   "court", "dans",  "pr&eacute;", "et",    "les",
        "poules", "picorent", "1 < 2", "grain", "soleil",     "&nbsp;"};
    for (int i = 0; i < n; ++i) {
      // The 20 is the number of entries in kWords and has to change with it. The entry "1 < 2"
      // puts a '<' in the text that opens no tag.
      text_ += kWords[pick(20)];
      text_ += ' ';
    }
  }

  void style() {
    text_ += "<style>\nbody{margin:0;font:16px/1.4 sans-serif}\n";
    // Classes c0 to c39 match the pick(40) in link() and block().
    for (int i = 0; i < 40; ++i) {
      text_ += ".c" + std::to_string(i) + " > a:hover{color:#" + std::to_string(100 + i) +
               ";background:url(\"/img/b" + std::to_string(i) + ".png\")}\n";
    }
    text_ += "</style>\n";
  }

  // The comparisons and the '<b>' strings look like markup but are script text, which a filter
  // must not take for tags.
  void script() {
    text_ += "<script type=\"text/javascript\">\n";
    for (int i = 0; i < 30; ++i) {
      text_ += "function f" + std::to_string(i) +
               "(a, b) { if (a < b && b > 0) { document.getElementById('x" + std::to_string(i) +
               "').innerHTML = '<b>' + a + '</b>'; } return a <= b; }\n";
    }
    text_ += "</script>\n";
  }

  void link() {
    text_ += "<a href=\"/animaux/" + std::to_string(pick(1000)) + ".html\" class=\"lien c" +
             std::to_string(pick(40)) + "\"";
    // About one link in three carries handlers, one in double and one in single quotes.
    if (pick(3) == 0) text_ += " onclick=\"track(this); return true;\" onmouseover='hi(1)'";
    text_ += ">";
    words(2 + pick(4));
    text_ += "</a> ";
  }

  void picture() {
    text_ += "<img src=\"/img/photo" + std::to_string(pick(500)) +
             ".jpg\" srcset=\"/img/p@2x.jpg 2x\" alt=\"Une photo\" width=\"320\" height=\"240\"" +
             (pick(4) == 0 ? " onerror=\"this.src='/img/none.png'\"" : "") + " loading=lazy>";
  }

  void icon() {
    text_ +=
        "<svg viewBox=\"0 0 24 24\" width=\"24\" height=\"24\" aria-hidden=\"true\">"
        "<path d=\"M12 2L2 7l10 5 10-5-10-5zm0 13l-10-5v6l10 5 10-5v-6l-10 5z\"/></svg>";
  }

  void form() {
    text_ +=
        "<form action=\"/chercher\" method=\"get\" onsubmit=\"return check()\">"
        "<label for=q>Chercher</label><input type=\"text\" name=\"q\" id=\"q\">"
        "<select name=s><option value=1>Tout</option><option value=2>Photos</option>"
        "</select><button type=submit>OK</button></form>\n";
  }

  // Appends one div and its 3 to 8 parts. Below depth 3 a part has one chance in eight of being
  // another block; at depth 3 pick(7) cannot reach the default case, so divs from this method nest
  // at most four deep.
  void block(int depth) {
    text_ += "<div class=\"bloc c" + std::to_string(pick(40)) + "\" id=\"b" +
             std::to_string(text_.size()) + "\">\n";
    int parts = 3 + pick(6);
    for (int i = 0; i < parts; ++i) {
      switch (pick(depth < 3 ? 8 : 7)) {
        case 0:
        case 1:
        case 2:
          text_ += "<p>";
          words(20 + pick(60));
          link();
          words(10 + pick(20));
          text_ += "</p>\n";
          break;
        case 3:
          text_ += "<ul>";
          for (int j = 0; j < 5; ++j) {
            text_ += "<li>";
            link();
            text_ += "</li>";
          }
          text_ += "</ul>\n";
          break;
        case 4:
          picture();
          icon();
          break;
        case 5:
          // The link inside the comment is not a tag. The form is drawn separately, so it can come
          // with or without the comment.
          text_ += pick(2) ? "<!-- bloc de publicit&eacute; <a href=x>pub</a> -->\n" : "";
          if (pick(10) == 0) form();
          break;
        case 6:
          text_ += "<h2>";
          words(4);
          text_ += "</h2>\n";
          break;
        default:
          block(depth + 1);
          break;
      }
    }
    text_ += "</div>\n";
  }

  std::mt19937& random_;
  std::string text_;
};

}  // namespace

std::vector<std::string> GeneratePages(int count) {
  // The fixed seed repeats the pages; a larger count keeps the earlier pages and adds more after
  // them.
  std::mt19937 random(20240917);
  std::vector<std::string> pages;
  for (int i = 0; i < count; ++i) {
    size_t size = std::uniform_int_distribution<size_t>(20 << 10, 400 << 10)(random);
    pages.push_back(Page(random).make(size));
  }
  return pages;
}
