#pragma once
// Fake services on the loopback address: an HTTP (or HTTPS) server on an ephemeral port
// whose handlers a test sets and which records every request it gets, a port that accepts
// connections but never answers, and an address nothing listens on. PollUntil drives an
// HTTP client until a condition holds, bounded by wall time.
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

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/FrameRunner.h"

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

// Either plain HTTP or, given a certificate and its key, HTTPS.
struct Tls {
    std::string certFile;
    std::string keyFile;
};

class Server {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    Server() : server_(std::make_unique<httplib::Server>()) { Start(); }
    explicit Server(const Tls& tls)
        : server_(std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str())),
          tls_(true) {
        if (!server_->is_valid()) {
            ADD_FAILURE() << "the loopback server cannot use " << tls.certFile << " and " << tls.keyFile;
            return;
        }
        Start();
    }
    ~Server() { Stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Ends the listener and waits for its thread; the server answers nothing afterwards.
    void Stop() {
        if (!thread_.joinable()) return;
        // A stop before the accept loop has begun would be lost, and the join never return.
        while (!server_->is_running() && !finished_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_->stop();
        thread_.join();
    }
    // Whether it listened when it was made.
    bool Running() const { return running_; }

    // Handles every request for the path, whatever its method; a path without a handler
    // gets 404.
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
    // The last request it got; empty when none came.
    Seen Last() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.empty() ? Seen{} : seen_.back();
    }
    size_t Count(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const Seen& s : seen_) n += s.path == path;
        return n;
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Start() {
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
        server_->Get(".*", record);
        server_->Post(".*", record);
        server_->Put(".*", record);
        server_->Patch(".*", record);
        server_->Delete(".*", record);
        server_->set_keep_alive_max_count(1);  // so that stopping need not wait for idle connections
        // An ephemeral port: tests running side by side never meet on one.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            ADD_FAILURE() << "the loopback server cannot bind a port";
            return;
        }
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            finished_ = true;
        });
        // The port already takes connections into its backlog; waiting for the accept loop
        // keeps Stop from coming before it. Wall time, since a busy machine may start the
        // thread late.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitSeconds);
        while (!server_->is_running() && !finished_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        running_ = server_->is_running();
        if (!running_)
            ADD_FAILURE() << "the loopback server did not start listening within "
                          << testsupport::kWaitSeconds << " s";
    }

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool running_ = false;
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
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ADD_FAILURE() << "the silent port cannot listen";
            return;
        }
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) close(fd_);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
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

// Polls the client (and runs step between polls) until done() or `seconds` of wall time.
inline ::testing::AssertionResult PollUntil(engine::HttpClient& client, const std::function<bool()>& done,
                                            const std::function<void()>& step = {},
                                            double seconds = testsupport::kWaitSeconds) {
    return testsupport::RunFramesUntil(
        [&] {
            client.Poll();
            if (step) step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        },
        done, seconds);
}

}  // namespace loopback
