/*
 * Defines the fixed texts from which a page tool bar is put together: marker comments, table
 * pieces and script wrappers. The header's extern declarations must be seen first, as constants
 * would otherwise be private to this file. Each script start opens a script element, an HTML
 * comment and an if block, and GRAFFITI_SCRIPT_END closes all three, so they belong in pairs.
 */
#include "GraffitiMarkers.h"

// Each text and its length come from one literal, so the two cannot disagree.
#define GRAFFITI_TEXT(name, length, type, literal) \
  const char name[] = literal;                     \
  const type length = sizeof(literal) - 1;

extern "C" {
// The NUL is taken off the size: "</table>" occupies 9 bytes and has length 8. Line ends count as
// characters. A length of type unsigned char limits its text to 255 characters.
GRAFFITI_TEXT(GRAFFITI_START_MARKER, GRAFFITI_START_LEN, int,
              "<!--_zqa_filter_menu_graffiti_start-->\n")
GRAFFITI_TEXT(GRAFFITI_TOP_MARKER, GRAFFITI_TOP_LEN, int,
              "<!--_zqa_filter_menu_graffiti_insert_top-->\n")
GRAFFITI_TEXT(GRAFFITI_BOTTOM_MARKER, GRAFFITI_BOTTOM_LEN, int,
              "<!--_zqa_filter_menu_graffiti_insert_bottom-->\n")
GRAFFITI_TEXT(GRAFFITI_FRAME_START_MARKER, GRAFFITI_FRAME_START_LEN, int,
              "<!--_zqa_filter_frame_graffiti_start-->\n")
GRAFFITI_TEXT(GRAFFITI_FRAME_TOP_MARKER, GRAFFITI_FRAME_TOP_LEN, int,
              "<!--_zqa_filter_frame_graffiti_insert_top-->\n")
GRAFFITI_TEXT(GRAFFITI_FRAME_BOTTOM_MARKER, GRAFFITI_FRAME_BOTTOM_LEN, int,
              "<!--_zqa_filter_frame_graffiti_insert_bottom-->\n")
GRAFFITI_TEXT(GRAFFITI_TABLE_START, GRAFFITI_TABLE_START_LEN, int, "<table><tr><td valign=top>")
GRAFFITI_TEXT(GRAFFITI_TABLE_END, GRAFFITI_TABLE_END_LEN, int, "</table>")
GRAFFITI_TEXT(GRAFFITI_ELT_START, GRAFFITI_ELT_LEN, int, "\n<td valign=top>\n")
GRAFFITI_TEXT(GRAFFITI_TITLE_START, GRAFFITI_TITLE_LEN, int, "\n<td align=center rowspan=2>\n")
GRAFFITI_TEXT(GRAFFITI_SCRIPT_FUNCTIONS_START, GRAFFITI_SCRIPT_FUNCTIONS_START_LEN, unsigned char,
              "   <!-- Graffiti Functions Start -->\n")
GRAFFITI_TEXT(GRAFFITI_SCRIPT_FUNCTIONS_END, GRAFFITI_SCRIPT_FUNCTIONS_END_LEN, unsigned char,
              "   <!-- Graffiti Functions End   -->\n")

const char GRAFFITI_SCRIPT_START[] =
    "\n<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- Hide it ......\nif (1) {\n";
// Lets the script run only when the top window has no frame or a single one.
const char GRAFFITI_SCRIPT_NO_FRAMES_START[] =
    "\n<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- Hide it ......\nif (top.frames.length <= 1) {\n";
// Runs in a page without frames or in the first frame's document, so only one page of a frame set
// qualifies. The length is tested first because without frames there is no top.frames[0] to ask.
const char GRAFFITI_SCRIPT_TOP_FRAME_START[] =
    "\n<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- Hide it ......\nif (top.frames.length == 0 || "
    "top.frames[0].document == document) {\n";
// The HTML comment's end stands behind a script comment, so the script engine skips it.
const char GRAFFITI_SCRIPT_END[] = "}\n// ..... Stop hiding -->\n</SCRIPT>\n";
const char GRAFFITI_TOP_SCRIPT_MARKER[] = "   /* Graffiti JScript Marker. **TOP** */\n";
const char GRAFFITI_BOTTOM_SCRIPT_MARKER[] = "   /* Graffiti JScript Marker. **BOTTOM** */\n";
const char GRAFFITI_TOP_HTML_MARKER[] = "<!-- Graffiti HTML Marker. **TOP**  -->\n";
const char GRAFFITI_BOTTOM_HTML_MARKER[] = "\n<!-- Graffiti HTML Marker. **BOTTOM** -->\n";
// Opens a script comment and ends an HTML one; the next text does the reverse. What stands between
// them is hidden from the script but outside the HTML comment.
const char GRAFFITI_SCRIPT_COMMENT_START[] = "   /* Graffiti JScript -- HTML -->\n";
const char GRAFFITI_SCRIPT_COMMENT_END[] = "   <!-- Graffiti HTML -- JScript */\n";
}
