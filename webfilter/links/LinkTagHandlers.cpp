/*
 * Maps each tag name to its handler; the end tags that need handling have rows of their own, named
 * with the slash.
 */
#include "LinkTagHandlers.h"

#include "LinkHandlers.h"

const TagHandler kLinkTagHandlers[] = {
    {"a", AnchorHandler},       {"/a", AnchorEndHandler}, {"base", BaseHandler},
    {"area", AreaHandler},      {"iframe", FrameHandler}, {"frame", FrameHandler},
    {"form", FormHandler},      {"/form", FormHandler},   {"input", FieldHandler},
    {"button", FieldHandler},   {"select", FieldHandler}, {"option", FieldHandler},
    {"textarea", FieldHandler}, {"label", FieldHandler},  {nullptr, nullptr},
};
