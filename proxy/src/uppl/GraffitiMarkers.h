// The marker comments and building blocks of a page tool bar (MenuGraffiti). Editors that
// decorate pages find a tool bar another editor inserted by these markers. Each length
// constant holds the number of characters of its text.
#pragma once

#include "UpqExport.h"

extern "C" {
UPQ_EXPORT extern const char GRAFFITI_START_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_START_LEN;
UPQ_EXPORT extern const char GRAFFITI_TOP_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_TOP_LEN;
UPQ_EXPORT extern const char GRAFFITI_BOTTOM_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_BOTTOM_LEN;
// The frame markers are offered to editors; MenuGraffiti does not use them.
UPQ_EXPORT extern const char GRAFFITI_FRAME_START_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_FRAME_START_LEN;
UPQ_EXPORT extern const char GRAFFITI_FRAME_TOP_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_FRAME_TOP_LEN;
UPQ_EXPORT extern const char GRAFFITI_FRAME_BOTTOM_MARKER[];
UPQ_EXPORT extern const int GRAFFITI_FRAME_BOTTOM_LEN;
UPQ_EXPORT extern const char GRAFFITI_TABLE_START[];
UPQ_EXPORT extern const int GRAFFITI_TABLE_START_LEN;
UPQ_EXPORT extern const char GRAFFITI_TABLE_END[];
UPQ_EXPORT extern const int GRAFFITI_TABLE_END_LEN;
UPQ_EXPORT extern const char GRAFFITI_ELT_START[];
UPQ_EXPORT extern const int GRAFFITI_ELT_LEN;
UPQ_EXPORT extern const char GRAFFITI_TITLE_START[];
UPQ_EXPORT extern const int GRAFFITI_TITLE_LEN;
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_START[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_NO_FRAMES_START[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_TOP_FRAME_START[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_END[];
UPQ_EXPORT extern const char GRAFFITI_TOP_SCRIPT_MARKER[];
UPQ_EXPORT extern const char GRAFFITI_BOTTOM_SCRIPT_MARKER[];
UPQ_EXPORT extern const char GRAFFITI_TOP_HTML_MARKER[];
UPQ_EXPORT extern const char GRAFFITI_BOTTOM_HTML_MARKER[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_COMMENT_START[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_COMMENT_END[];
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_FUNCTIONS_START[];
UPQ_EXPORT extern const unsigned char GRAFFITI_SCRIPT_FUNCTIONS_START_LEN;
UPQ_EXPORT extern const char GRAFFITI_SCRIPT_FUNCTIONS_END[];
UPQ_EXPORT extern const unsigned char GRAFFITI_SCRIPT_FUNCTIONS_END_LEN;
}
