// MegStreams: the plug-in's use of the engine's plain function interface on the handles a MEG
// receives: facts of the request or response, new heads, and whole answers.
#pragma once

#include <string>

#include "MIQHandles.h"

namespace MegStreams {

using TextFunction = int (*)(_miqexception*, _documentinfo*, _miqstring*);

// One text fact (empty when there is none) of the facts, or of the stream `in` reads.
std::string fact(_documentinfo* facts, TextFunction function);
std::string fact(_databufferread* in, TextFunction function);
// The first `length` bytes of the body (fewer when the data ends or is aborted first), read
// without being consumed: `in` keeps every byte.
std::string peek(_databufferread* in, size_t length);
int responseCode(_documentinfo* facts);
int responseCode(_databufferread* in);

void setResponseHead(_databufferwrite* out, const std::string& head);
void setRequestHead(_databufferwrite* out, const std::string& head);
// Sets the head, then marks all data written: an answer with an empty body.
void answerHead(_databufferwrite* out, const std::string& head);
// An answer with a body, written in one piece.
void answer(_databufferwrite* out, const std::string& head, const std::string& body);
// Sets `head` and copies the body through, which ends the data.
void passThrough(_databufferread* in, _databufferwrite* out, const std::string& head);

}  // namespace MegStreams
