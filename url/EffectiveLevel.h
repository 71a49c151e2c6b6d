// Directory levels of a URL's path, counted from its end: level 0 is the directory that holds
// the page (for a path ending in '/', that directory itself), level 1 its parent, and so on
// up to the root. The site database keys sites by them and the desk shows a site's scope
// with them.
#pragma once

namespace webfilter {

class UrlParser;

struct UrlLevel {
  int level;  // the level reached, or -1 when the URL has no scheme or no host
  int cut;    // the position in the path of the '/' that ends that directory
};

// The directory `level` levels above the page's: the walk back from the path's end stops at
// the '/' met after `level` others. A path with fewer levels reaches the root (level: its
// '/' count less one, cut 0); no path gives level 0, cut 0. A negative level is taken as 0,
// the page's own directory, so that it never widens a site to the root.
UrlLevel EffectiveLevel(const UrlParser& url, int level);

}  // namespace webfilter
