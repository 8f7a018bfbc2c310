// http and https through libcurl, for the native programs.
#include "engine/web/HttpFetch.h"

#include <curl/curl.h>
#include <mutex>

namespace engine {
namespace {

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
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    Transfer transfer{&r.body, &cancelled};
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kWebConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kWebTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        r.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            r.location = location;
    } else {
        r.error = cancelled.load() ? "cancelled" : errors[0] ? errors : curl_easy_strerror(code);
        r.body.clear();
    }
    curl_easy_cleanup(curl);
    return r;
}

void initHttpFetch() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace engine
