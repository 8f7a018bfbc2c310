// http and https through the browser, for the WebAssembly build. A loader
// thread is a web worker, where the browser allows a synchronous request:
// the loader's blocking contract holds without a transport of our own. The
// browser follows redirects itself and keeps to its own origin rules.
#include "engine/web/HttpFetch.h"

#include <cstdlib>
#include <emscripten.h>

namespace engine {
namespace {

// clang-format off: the body is JavaScript.
// One GET. Returns 1 with the status and a malloc'ed body when an answer
// arrived, 0 with a malloc'ed reason when none did.
EM_JS(int, kuri_fetch_sync,
      (const char* url, int timeoutMs, int maxBytes, int* status, char** body, int* length,
       char** error),
      {
          function text(s) {
              const n = lengthBytesUTF8(s) + 1;
              const p = _malloc(n);
              stringToUTF8(s, p, n);
              return p;
          }
          HEAPU32[body >> 2] = 0;
          HEAPU32[error >> 2] = 0;
          try {
              const xhr = new XMLHttpRequest();
              xhr.open('GET', UTF8ToString(url), false);
              xhr.responseType = 'arraybuffer';
              xhr.timeout = timeoutMs;
              xhr.send();
              const bytes = new Uint8Array(xhr.response || new ArrayBuffer(0));
              if (bytes.length > maxBytes) {
                  HEAPU32[error >> 2] = text('the answer is larger than ' + maxBytes + ' bytes');
                  return 0;
              }
              const p = _malloc(bytes.length || 1);
              HEAPU8.set(bytes, p);
              HEAPU32[body >> 2] = p;
              HEAP32[length >> 2] = bytes.length;
              HEAP32[status >> 2] = xhr.status;
              return 1;
          } catch (e) {
              HEAPU32[error >> 2] = text(String(e && e.message ? e.message : e));
              return 0;
          }
      });
// clang-format on

} // namespace

WebResponse fetchHttp(const std::string& url, const std::atomic<bool>& cancelled) {
    WebResponse r;
    if (cancelled.load()) {
        r.error = "cancelled";
        return r;
    }
    int status = 0, length = 0;
    char* body = nullptr;
    char* error = nullptr;
    if (kuri_fetch_sync(url.c_str(), static_cast<int>(kWebTotalTimeoutSeconds * 1000),
                        static_cast<int>(kWebMaxBodyBytes), &status, &body, &length, &error)) {
        r.ok = true;
        r.status = status;
        r.body.assign(body, static_cast<size_t>(length));
    } else {
        r.error = error ? error : "no answer";
    }
    std::free(body);
    std::free(error);
    // An answer that came after the page was closed is not used.
    if (cancelled.load()) {
        r = WebResponse{};
        r.error = "cancelled";
    }
    return r;
}

void initHttpFetch() {}

} // namespace engine
