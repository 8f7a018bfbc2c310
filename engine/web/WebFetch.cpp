/*
 * Turns a URL into a WebResponse, from the network or from a file under an allowed root. fetchUrl
 * checks for cancellation and picks the route by scheme; readFile resolves a file URL's path,
 * opens it and checks the open descriptor before reading. Each refusal made here is a response
 * with ok left false and the reason in error.
 */
#include "engine/web/WebFetch.h"

#include "engine/web/FileUrl.h"
#include "engine/web/HttpFetch.h"
#include "engine/web/WebPage.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// The path of the file behind an open descriptor, as the kernel sees it: a
// component swapped for a link after the path was resolved shows here.
std::string pathOfDescriptor(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminator, so the string is built from the returned length. A failure
    // gives an empty string, which cannot equal the resolved path, so the file is refused.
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
    // O_NOFOLLOW fails the open only for a link in the last component; the comparison of paths
    // below catches one in a folder above it.
    if (file.fd < 0) return failure("cannot open the file");
    struct stat st {};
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
        // The size checked above is out of date if the file grows meanwhile. With reads of 16384
        // bytes, 128 full ones reach the 2 MiB limit exactly and pass; one more byte fails.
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
    initHttpFetch();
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
