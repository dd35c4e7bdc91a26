#pragma once
// Fake services on the loopback address for the shell and services tests: an HTTP
// server whose handlers a test sets, which records every request it gets, and a port
// that accepts connections but never answers. Polling helpers drive the HTTP client.
//
// The Debian cpp-httplib library is built with these options; the header must agree.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

namespace loopback {

struct Seen {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
    bool Has(const std::string& name) const { return headers.count(name) > 0; }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class Server {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    Server() {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back({req.method, req.path, req.body, req.headers});
                auto it = handlers_.find(req.path);
                if (it != handlers_.end()) h = it->second;
            }
            if (h)
                h(req, res);
            else
                res.status = 404;
        };
        server_.Get(".*", record);
        server_.Post(".*", record);
        server_.set_keep_alive_max_count(1);  // so that stopping need not wait for idle connections
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        server_.stop();
        thread_.join();
    }

    void On(const std::string& path, Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_[path] = std::move(h);
    }
    // Answers the path with a status and a body.
    void Reply(const std::string& path, int status, std::string body,
               std::string contentType = "application/octet-stream") {
        On(path, [status, body, contentType](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, contentType);
        });
    }
    std::vector<Seen> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    size_t Count(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const Seen& s : seen_) n += s.path == path;
        return n;
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::map<std::string, Handler> handlers_;
};

// A port that takes connections into its backlog and never reads or answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { close(fd_); }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback address nothing listens on.
inline std::string RefusedUrl(const std::string& path = "/") {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + path;
}

// Polls the client (and runs step between polls) until done() or the deadline.
inline bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done,
                      const std::function<void()>& step = {}, double seconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        client.Poll();
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace loopback
