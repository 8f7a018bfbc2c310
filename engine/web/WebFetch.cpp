/*
 * Turns one URL into a WebResponse on the calling thread, over the network through libcurl or from
 * a file under an allowed folder. fetchUrl picks the way by the URL's scheme; both ways stop at
 * kWebMaxBodyBytes and watch the same cancel flag, the network one through callbacks libcurl makes
 * during the transfer. A failure leaves ok false and puts its reason in error. initWebFetch must
 * have run before the first network fetch.
 */
#include "engine/web/WebFetch.h"

#include "engine/web/FileUrl.h"
#include "engine/web/WebPage.h"

#include <climits>
#include <cstdio>
#include <curl/curl.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct Transfer {
    std::string* body;
    const std::atomic<bool>* cancelled;
};

// libcurl takes a return other than the size it passed as an error and ends the transfer, so a
// body of exactly kWebMaxBodyBytes passes and one byte more fails.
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
    // A redirect comes back to the caller, which can check the new address before asking for it.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this libcurl may use signals for its timeouts, which does not work with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kWebConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kWebTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line progress() would not run and could not
    // stop a cancelled transfer.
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
        // The string belongs to the handle, so it is copied before the cleanup below; it is null
        // when the answer is no redirect.
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            r.location = location;
    } else {
        // A cancel shows up as an aborted callback, so the flag is asked first; errors stays empty
        // when libcurl has no detail to give.
        r.error = cancelled.load() ? "cancelled" : errors[0] ? errors : curl_easy_strerror(code);
        r.body.clear();
    }
    curl_easy_cleanup(curl);
    return r;
}

// The path of the file behind an open descriptor, as the kernel sees it: a
// component swapped for a link after the path was resolved shows here.
std::string pathOfDescriptor(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink writes no terminator, so the length it returns sets the string; a failure gives an
    // empty one, which equals no resolved path.
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

WebResponse failure(const char* why) {
    WebResponse r;
    r.error = why;
    return r;
}

WebResponse readFile(const std::string& url, const std::string& root,
                     const std::atomic<bool>& cancelled) {
    auto path = filePathOfUrl(url);
    if (!path) return failure("not a local file URL");
    auto resolved = resolveInsideRoot(*path, root);
    if (!resolved) return failure("no such file inside the allowed folder");
    // Non-blocking: a file swapped for a pipe must not hang the loader.
    FileDescriptor file{::open(resolved->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return failure("cannot open the file");
    struct stat st {};
    // Asked of the open descriptor rather than the path, so the answers hold for the very file the
    // loop reads.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        pathOfDescriptor(file.fd) != *resolved)
        return failure("no such file inside the allowed folder");
    if (static_cast<uint64_t>(st.st_size) > kWebMaxBodyBytes) return failure("file too large");
    WebResponse r;
    char buf[16384];
    for (;;) {
        if (cancelled.load()) return failure("cancelled");
        ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) return failure("cannot read the file");
        // Counted again because the file may grow after fstat.
        if (r.body.size() + static_cast<size_t>(n) > kWebMaxBodyBytes)
            return failure("file too large");
        r.body.append(buf, static_cast<size_t>(n));
    }
    r.ok = true;
    r.status = 200;
    return r;
}

} // namespace

void initWebFetch() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResponse fetchUrl(const std::string& url, const std::string& fileRoot,
                     const std::atomic<bool>& cancelled) {
    if (cancelled.load()) return failure("cancelled");
    if (isWebUrl(url)) return fetchHttp(url, cancelled);
    if (!isFileUrl(url)) return failure("not an http, https or file URL");
    if (fileRoot.empty()) return failure("local files are not allowed here");
    return readFile(url, fileRoot, cancelled);
}

} // namespace engine
