// http and https through libcurl, for the native programs. libcurl and its
// TLS stack are opened on the first http load, not at start: the game's own
// pages are files, and most runs never reach the network. Those libraries
// are a fifth of the desktop game's mapped code.
#include "engine/web/HttpFetch.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>

namespace engine {
namespace {

// The entry points of libcurl this transport calls.
struct Curl {
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    void (*easyCleanup)(CURL*);
};

// libcurl's soname since 7.16: the ABI curl.h describes.
constexpr const char* kCurlLibrary = "libcurl.so.4";

template <class F> bool find(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(library, name));
    return slot != nullptr;
}

// The library, opened and started once for the process; nullptr (the reason
// in `why`) when it cannot be.
const Curl* curlLibrary(std::string& why) {
    static std::once_flag once;
    static Curl curl{};
    static const Curl* opened = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = ::dlerror();
            failure = std::string("cannot load ") + kCurlLibrary + ": " + (error ? error : "");
            return;
        }
        if (!find(library, "curl_global_init", curl.globalInit) ||
            !find(library, "curl_easy_init", curl.easyInit) ||
            !find(library, "curl_easy_setopt", curl.easySetopt) ||
            !find(library, "curl_easy_perform", curl.easyPerform) ||
            !find(library, "curl_easy_getinfo", curl.easyGetinfo) ||
            !find(library, "curl_easy_strerror", curl.easyStrerror) ||
            !find(library, "curl_easy_cleanup", curl.easyCleanup)) {
            failure = std::string(kCurlLibrary) + " lacks an entry point of libcurl";
            return; // kept loaded: it may have started threads of its own
        }
        if (CURLcode code = curl.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            failure = std::string("cannot start libcurl: ") + curl.easyStrerror(code);
            return;
        }
        opened = &curl;
    });
    if (!opened) why = failure;
    return opened;
}

struct Transfer {
    std::string* body;
    const std::atomic<bool>* cancelled;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > kWebMaxBodyBytes) return 0; // aborts the transfer
    t->body->append(data, n);
    return n;
}

// Called often during a transfer, and about once a second while it waits:
// how a quitting program stops a slow load.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

} // namespace

WebResponse fetchHttp(const std::string& url, const std::atomic<bool>& cancelled) {
    WebResponse r;
    const Curl* lib = curlLibrary(r.error);
    if (!lib) return r;
    CURL* curl = lib->easyInit();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    Transfer transfer{&r.body, &cancelled};
    char errors[CURL_ERROR_SIZE] = {};
    // Through a pointer, curl.h's type-checking macros do not apply: every
    // value is passed as the type its option takes.
    auto set = lib->easySetopt;
    set(curl, CURLOPT_URL, url.c_str());
    set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_FOLLOWLOCATION, 0L);
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_CONNECTTIMEOUT, kWebConnectTimeoutSeconds);
    set(curl, CURLOPT_TIMEOUT, kWebTotalTimeoutSeconds);
    set(curl, CURLOPT_WRITEFUNCTION, &collect);
    set(curl, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(curl, CURLOPT_NOPROGRESS, 0L);
    set(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    set(curl, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    set(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(errors));
    set(curl, CURLOPT_ACCEPT_ENCODING, "");
    CURLcode code = lib->easyPerform(curl);
    if (code == CURLE_OK) {
        r.ok = true;
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        char* location = nullptr;
        if (lib->easyGetinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            r.location = location;
    } else {
        r.error = cancelled.load() ? "cancelled" : errors[0] ? errors : lib->easyStrerror(code);
        r.body.clear();
    }
    lib->easyCleanup(curl);
    return r;
}

void initHttpFetch() {
    // Nothing at start: the library is opened and started by the first load.
}

} // namespace engine
