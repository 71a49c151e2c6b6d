// The Apache httpd 2.4 module around the adapter: the server's calls over request_rec, the
// child's start (the engine), a first handler (the pre-exit step) and an output filter on
// every response. The server runs one child (ServerLimit 1): one engine per data root, which
// is JOYVALE_ROOT of the server's environment. A child whose engine did not start lets all
// traffic pass.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "XSAPIExports.h"

// The server's headers need httpd.h first.
// clang-format off
#include <httpd.h>
#include <apr_strings.h>
#include <http_config.h>
#include <http_core.h>
#include <http_protocol.h>
#include <http_request.h>
#include <util_filter.h>
// clang-format on

// The record the server looks the module up by.
extern "C" __attribute__((visibility("default"))) module upqpicap_module;

namespace {

constexpr const char* kFilterName = "UPQPICAP";

// What a call of the adapter refers to: the request and, for a response filter, where the
// filter's output goes; for the pre-exit step, the body of a generated answer.
struct Call {
  request_rec* r;
  ap_filter_t* filter = nullptr;
  apr_bucket_brigade* out = nullptr;
  std::string* answer = nullptr;
};

Call& callOf(void* handle) {
  return *static_cast<Call*>(handle);
}

// "HTTP_X_SOME_NAME" as the header name "X-Some-Name".
std::string headerName(const char* variable) {
  std::string name = variable + 5;
  bool start = true;
  for (char& c : name) {
    if (c == '_') {
      c = '-';
      start = true;
    } else {
      c = start ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      start = false;
    }
  }
  return name;
}

std::string requestHeaderLines(request_rec* r) {
  std::string lines;
  const apr_array_header_t* fields = apr_table_elts(r->headers_in);
  const auto* entries = reinterpret_cast<const apr_table_entry_t*>(fields->elts);
  for (int i = 0; i < fields->nelts; ++i) {
    if (!entries[i].key) continue;
    lines += std::string(entries[i].key) + ": " + (entries[i].val ? entries[i].val : "") + "\r\n";
  }
  return lines;
}

// The variable's value; false when the server has none.
bool valueOf(request_rec* r, const std::string& name, std::string& value) {
  const char* text = nullptr;
  if (name == "REQUEST_METHOD") {
    text = r->method;
  } else if (name == "URL") {
    text = r->unparsed_uri;
  } else if (name == "SERVER_NAME") {
    text = ap_get_server_name(r);
  } else if (name == "SERVER_PORT") {
    value = std::to_string(ap_get_server_port(r));
    return true;
  } else if (name == "SERVER_PROTOCOL") {
    text = r->protocol;
  } else if (name == "REQHDR") {
    value = requestHeaderLines(r);
    return true;
  } else if (name == "REMOTE_HOST") {
    text = ap_get_useragent_host(r, REMOTE_NOLOOKUP, nullptr);
  } else if (name == "REMOTE_ADDR") {
    text = r->useragent_ip;
  } else if (name == "HTTP_RESPONSE") {
    value = std::to_string(r->status);
    return true;
  } else if (name == "HTTP_REASON") {
    const char* line = r->status_line ? r->status_line : ap_get_status_line(r->status);
    text = line && std::strlen(line) > 4 ? line + 4 : nullptr;
  } else if (name == "CONTENT_TYPE") {
    text = r->content_type;
  } else if (name == "SERVER_SOFTWARE") {
    text = ap_get_server_banner();
  } else if (name == "MIQ_XSAPI_HANDLE") {
    text = apr_table_get(r->notes, name.c_str());
  }
  if (!text) return false;
  value = text;
  return true;
}

void getVariable(void* handle, const char* name, unsigned long*, char* buffer,
                 unsigned long* capacity, unsigned long* rc) {
  std::string value;
  if (!valueOf(callOf(handle).r, name, value)) {
    *rc = 1;
    return;
  }
  if (value.size() > *capacity) {
    *capacity = value.size();
    *rc = XSAPI_TOO_SMALL;
    return;
  }
  std::memcpy(buffer, value.data(), value.size());
  *capacity = value.size();
  *rc = XSAPI_OK;
}

void setVariable(void* handle, const char* name, unsigned long*, const char* value,
                 unsigned long* length, unsigned long* rc) {
  Call& call = callOf(handle);
  request_rec* r = call.r;
  const char* text = apr_pstrmemdup(r->pool, value, *length);
  std::string variable = name;
  *rc = XSAPI_OK;
  if (variable == "MIQ_XSAPI_HANDLE") {
    apr_table_set(r->notes, name, text);
  } else if (variable == "CONTENT_TYPE") {
    ap_set_content_type(r, text);
  } else if (variable == "CONTENT_LENGTH") {
    // A filtered body may change its length: the server counts it then.
    if (!call.filter) ap_set_content_length(r, std::atoll(text));
  } else if (variable.rfind("HTTP_", 0) == 0) {
    apr_table_set(r->headers_out, apr_pstrdup(r->pool, headerName(name).c_str()), text);
  } else {
    *rc = 1;
  }
}

void readClient(void* handle, char* buffer, unsigned long* length, unsigned long* rc) {
  long got = ap_get_client_block(callOf(handle).r, buffer, *length);
  *length = got > 0 ? static_cast<unsigned long>(got) : 0;
  *rc = got > 0 ? XSAPI_OK : got == 0 ? XSAPI_END : 1;
}

void writeClient(void* handle, const char* data, unsigned long* length, unsigned long* rc) {
  Call& call = callOf(handle);
  *rc = XSAPI_OK;
  if (call.answer) {
    call.answer->append(data, *length);
    return;
  }
  apr_bucket_alloc_t* alloc = call.filter->c->bucket_alloc;
  APR_BRIGADE_INSERT_TAIL(call.out, apr_bucket_heap_create(data, *length, nullptr, alloc));
  if (ap_pass_brigade(call.filter->next, call.out) != APR_SUCCESS) *rc = 1;
  apr_brigade_cleanup(call.out);
}

const XSAPIServerCalls kApacheCalls{getVariable, setVariable, readClient, writeClient, 0};

apr_status_t endEngine(void*) {
  unsigned long rc = 0;
  MIQ_XSAPI_Term(nullptr, &rc);
  return APR_SUCCESS;
}

void childInit(apr_pool_t* pool, server_rec*) {
  // The engine keeps its settings and logs in the data root, like the other hosts.
  if (const char* root = std::getenv("JOYVALE_ROOT")) {
    if (chdir(root) != 0) return;
  }
  MIQ_XSAPI_SetServerCalls(&kApacheCalls);
  unsigned long rc = 0;
  MIQ_XSAPI_Init(nullptr, nullptr, nullptr, &rc);
  apr_pool_cleanup_register(pool, nullptr, endEngine, apr_pool_cleanup_null);
}

int preExit(request_rec* r) {
  if (r->main) return DECLINED;
  if (ap_setup_client_block(r, REQUEST_CHUNKED_DECHUNK) != OK) return DECLINED;
  std::string answer;
  Call call{r, nullptr, nullptr, &answer};
  unsigned long rc = 0;
  MIQ_XSAPI_PreExit(&call, &rc);
  if (rc == 0) return DECLINED;
  if (rc == HTTP_MOVED_TEMPORARILY && answer.empty()) return HTTP_MOVED_TEMPORARILY;
  r->status = static_cast<int>(rc);
  if (!answer.empty()) ap_rwrite(answer.data(), static_cast<int>(answer.size()), r);
  return OK;
}

struct FilterState {
  Call call;
};

apr_status_t filterResponse(ap_filter_t* f, apr_bucket_brigade* in) {
  request_rec* r = f->r;
  auto* state = static_cast<FilterState*>(f->ctx);
  unsigned long rc = 0;
  if (!state) {
    state = static_cast<FilterState*>(apr_pcalloc(r->pool, sizeof(FilterState)));
    state->call = Call{r, f, apr_brigade_create(r->pool, f->c->bucket_alloc), nullptr};
    f->ctx = state;
    apr_table_unset(r->headers_out, "Content-Length");
    MIQ_XSAPI_FilterOpen(&state->call, &rc);
  }
  for (apr_bucket* b = APR_BRIGADE_FIRST(in); b != APR_BRIGADE_SENTINEL(in);
       b = APR_BUCKET_NEXT(b)) {
    if (APR_BUCKET_IS_EOS(b)) {
      MIQ_XSAPI_FilterClose(&state->call, &rc);
      APR_BRIGADE_INSERT_TAIL(state->call.out, apr_bucket_eos_create(f->c->bucket_alloc));
      apr_status_t passed = ap_pass_brigade(f->next, state->call.out);
      apr_brigade_cleanup(in);
      return passed;
    }
    if (APR_BUCKET_IS_METADATA(b)) continue;
    const char* data = nullptr;
    apr_size_t length = 0;
    if (apr_bucket_read(b, &data, &length, APR_BLOCK_READ) != APR_SUCCESS) continue;
    unsigned long size = length;
    MIQ_XSAPI_FilterWrite(&state->call, data, &size, &rc);
  }
  apr_brigade_cleanup(in);
  return APR_SUCCESS;
}

void insertFilter(request_rec* r) {
  if (!r->main) ap_add_output_filter(kFilterName, nullptr, r, r->connection);
}

void registerHooks(apr_pool_t*) {
  ap_hook_child_init(childInit, nullptr, nullptr, APR_HOOK_MIDDLE);
  ap_hook_handler(preExit, nullptr, nullptr, APR_HOOK_FIRST);
  ap_register_output_filter(kFilterName, filterResponse, nullptr, AP_FTYPE_CONTENT_SET);
  ap_hook_insert_filter(insertFilter, nullptr, nullptr, APR_HOOK_MIDDLE);
}

}  // namespace

module upqpicap_module = {
    STANDARD20_MODULE_STUFF, nullptr, nullptr, nullptr, nullptr, nullptr, registerHooks,
    AP_MODULE_FLAG_NONE};
