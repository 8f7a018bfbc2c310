/*
 * Serves canned HTTP responses to the web tests from one background thread, one connection at a
 * time. The constructor binds and listens before it starts the thread, so the port is known by the
 * time url() can be called. The thread notes each request path under a mutex, and requests() reads
 * that list from the test's side. The destructor ends the accept loop and joins the thread before
 * it closes the connections left stalled.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

/// A tiny HTTP/1.0 server on 127.0.0.1 for tests: fixed responses by path,
/// and a record of every path requested. A stalling route reads the request
/// and never answers (a load that hangs until it is cancelled).
class LoopbackServer {
public:
    // Tests fill this by position, as in {200, html, "", false}, so the order of the fields
    // matters.
    struct Response {
        int status = 200;
        std::string body;
        // When not empty, sent as a Location header; paired with a 3xx status it makes a redirect.
        std::string location;
        bool stall = false;
    };

    explicit LoopbackServer(std::map<std::string, Response> routes) : routes_(std::move(routes)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        // The port was left at zero for bind, so the system picked a free one; it is read back
        // here, in network byte order.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the constructor's body, when every member exists, including those declared
        // after thread_.
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackServer() {
        // Set before the socket is shut down, so the loop also ends if the thread is busy with a
        // client at that moment.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // After the join no other thread touches stalled_, so it needs no lock.
        thread_.join();
        for (int fd : stalled_)
            ::close(fd);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<std::string> requests() const {
        // The copy is made under the lock because the server thread may be appending at the same
        // time.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    static void writeAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            // write may take only part of the data, so the loop goes on from `done`; an error or a
            // zero drops the rest.
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    void serve() {
        while (!stop_) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buf[2048];
            // The head may arrive in pieces, so reading goes on until the blank line that ends it,
            // or until the client closes. A request body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // For "GET /page HTTP/1.0" the spaces are at 3 and 9, so substr(4, 5) gives "/page". A
            // query stays part of the path and must be in the route's key.
            size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
            std::string path =
                sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(path);
            }
            auto it = routes_.find(path);
            Response r = it == routes_.end()
                             ? Response{404, "<html><title>missing</title></html>", "", false}
                             : it->second;
            if (r.stall) {
                // Kept open and unanswered, so the client goes on waiting while the loop serves
                // the next connection.
                stalled_.push_back(client);
                continue;
            }
            std::string head = "HTTP/1.0 " + std::to_string(r.status) + " X\r\n" +
                               "Content-Type: text/html; charset=utf-8\r\n" +
                               "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
            head += "Connection: close\r\n\r\n";
            writeAll(client, head + r.body);
            ::close(client);
        }
    }

    std::map<std::string, Response> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> stalled_; // server thread only, then the destructor
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};
