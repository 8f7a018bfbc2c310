#include "engine/web/WebLoader.h"

#include "engine/platform/MainThreadQueue.h"

#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace engine {
namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    if (body->size() + n > kWebMaxBodyBytes) return 0; // aborts the transfer
    body->append(data, n);
    return n;
}

WebResponse fetch(const std::string& url) {
    WebResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kWebConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kWebTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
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
        r.error = errors[0] ? errors : curl_easy_strerror(code);
        r.body.clear();
    }
    curl_easy_cleanup(curl);
    return r;
}

} // namespace

void fetchAsync(const std::string& url, std::function<void(WebResponse)> done) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto& queue = MainThreadQueue::instance();
    queue.beginPending();
    // Detached: the frame-loop thread never waits for the network. The
    // response is dropped by `done` if its view is gone by then.
    std::thread([url, done = std::move(done), &queue]() mutable {
        WebResponse r = fetch(url);
        queue.post([done = std::move(done), r = std::move(r)]() mutable { done(std::move(r)); });
        queue.endPending();
    }).detach();
}

} // namespace engine
