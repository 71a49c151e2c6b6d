// Feeds any bytes to the reading of an answer's type: the first half as the head's header lines,
// the rest as the start of its body. The head the filter sends on with the type it decided must
// read as that type again, in one Content-Type line of one value; the type of a body the head
// leaves open is always one the filter knows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DeclaredType.h"
#include "MimeSniff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string head = "HTTP/1.1 200 OK\r\n" + bytes.substr(0, size / 2) + "\r\n\r\n";
  DeclaredType declared = ReadDeclaredType(head);
  if (MimeSniff::LeftToSniffing(declared.mime)) {
    declared.mime = MimeSniff::TypeOf(bytes.substr(size / 2));
    if (declared.mime.empty() || MimeSniff::LeftToSniffing(declared.mime)) std::abort();
  }
  DeclaredType sent = ReadDeclaredType(WithContentType(head, declared.value()));
  if (sent.mime != declared.mime || sent.several() || sent.lines != 1) std::abort();
  return 0;
}
