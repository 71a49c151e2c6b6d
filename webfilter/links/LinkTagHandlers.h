// The tag handlers that rewrite, on an allowed page, the tags which lead elsewhere or collect
// input: anchors and image-map areas to sites the child may not visit are made inert, frames
// to such sites lose their source, and with forms blocked the forms go and their fields are
// disabled. The context handed to the handlers is the page's PageContext.
#pragma once

#include "TagHandler.h"

// Ended by a row with a null name.
extern const TagHandler kLinkTagHandlers[];
