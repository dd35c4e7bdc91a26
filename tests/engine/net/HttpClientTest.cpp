// HttpClient against fake servers on the loopback address, started inside the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads in binary so that bytes compare exactly. A missing file also gives "", so tests that care
// about existence ask fs::exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fake server with one route per behaviour: prompt, stalled, endless or
// redirecting. Handlers run on the server's threads while the test polls the client on its own, so
// what both sides touch is atomic.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(server_.Running());
        auto echo = [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("ok", "text/plain");
        };
        server_.On("/echo", echo);
        server_.Reply("/missing", 404, "nope", "text/plain");
        // Nothing is sent until the release, not even headers, so a client with a short time-out
        // gives up first.
        server_.On("/slow", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease();
            res.set_content("late", "text/plain");
        });
        // Headers, ten bytes of a thousand, then nothing.
        server_.On("/partial", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the offset reached so far. At offset 0 it writes
            // ten bytes; at offset 10 it waits, and it returns false once released, which breaks
            // off the reply.
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write("0123456789", 10);
                                         if (offset > 0) WaitForRelease();
                                         return !released_.load();
                                     });
        });
        // Headers, then nothing.
        server_.On("/hang", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink&) {
                                         WaitForRelease();
                                         return false;
                                     });
        });
        server_.On("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(FileBody(), "application/octet-stream");
        });
        server_.On("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            // The redirect goes out as a 302, the code that the failure table expects next to the
            // refused scheme.
            res.set_redirect("ftp://127.0.0.1/secret");
        });
        server_.On("/to-echo", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("/echo"));
        });
        // Into the TLS server of a test that starts one (tlsPort_).
        server_.On("/to-tls-secret", [this](const httplib::Request&, httplib::Response& res) {
            // The address is built when the request comes in, so a test can set tlsPort_ long
            // after this route was registered.
            res.set_redirect(TlsUrl("/secret"));
        });
        server_.On("/to-tls-to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(TlsUrl("/to-http"));
        });
        // No announced length and no end. Past ENDLESS_CEILING it only holds the line
        // open, which looks the same to the client and spares the disk of a client that
        // would take it all.
        server_.On("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // A chunked reply carries no Content-Length, so the client can't know the size
            // beforehand and has to count what arrives. The offset grows by 4096 with each chunk.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 static const std::string chunk(4096, 'x');
                                                 if (offset >= ENDLESS_CEILING) {
                                                     WaitForRelease();
                                                     return false;
                                                 }
                                                 return !released_ && sink.write(chunk.data(), chunk.size());
                                             });
        });
    }

    void TearDown() override {
        released_ = true;
        server_.Stop();
    }

    void WaitForRelease() {
        // The wait is bounded, so a test that never releases can't block a handler for good. The
        // limit of 10 seconds must stay above the time bounds that the time-out and stall tests
        // check, or the server would end the wait before the client does.
        auto until = Clock::now() + std::chrono::seconds(10);
        while (!released_ && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // 100000 bytes that are the same on every call, so the server's copy and the expected one
    // match. The repeating alphabet makes most lost or misplaced pieces show up in a comparison.
    static std::string FileBody() {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += char('a' + i % 26);
        return s;
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }
    // Holds port 0 until a test has stored its TLS server's port, so call it only after that.
    std::string TlsUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(tlsPort_.load()) + path;
    }

    static std::string Fixture(const char* name) { return std::string(DG_TEST_FIXTURES) + "/data/" + name; }
    // 8 MiB, or 2048 chunks of 4096 bytes. It must stay well above the caps used with /endless, so
    // that the client's cap ends the transfer and not this ceiling.
    static constexpr size_t ENDLESS_CEILING = size_t(8) << 20;

    // Sends and polls, as the frame loop would, until the callback has run.
    HttpResponse Run(HttpClient& client, HttpRequest request, double seconds = 10) {
        std::optional<HttpResponse> got;
        client.Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(loopback::PollUntil(
            client, [&] { return got.has_value(); }, {}, seconds))
            << "no completion";
        // After a time-out the caller gets a default response, so its own checks still run and
        // report instead of reading an empty optional.
        return got.value_or(HttpResponse{});
    }

    // Released before the server stops, so that no handler is left waiting.
    std::atomic<bool> released_{false};
    // Written by the test's thread and read by redirect handlers on the server's threads.
    std::atomic<int> tlsPort_{0};
    testsupport::TempFolder dir_{"dg-http"};
    loopback::Server server_;
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBody) {
    struct Case {
        const char* name;
        std::string method;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string expectContentType;  // "" = none must arrive
    };
    // libcurl gives a POST a form Content-Type of its own when none is set. The cases that expect
    // "" make sure that the client suppresses it and sends only a type the caller asked for.
    std::vector<Case> cases = {
        {"get", "GET", {{"X-Token", "abc"}}, "", ""},
        {"post json", "POST", {{"Content-Type", "application/json"}}, "{\"a\":1}", "application/json"},
        {"post without body", "POST", {}, "", ""},
        {"put", "PUT", {}, "raw bytes", ""},
    };
    HttpClient client;
    for (const Case& c : cases) {
        HttpRequest req;
        req.method = c.method;
        req.url = Url("/echo");
        req.headers = c.headers;
        req.body = c.body;
        req.timeoutSeconds = 5;
        HttpResponse res = Run(client, req);
        EXPECT_TRUE(res.Succeeded()) << c.name << ": " << res.error;
        EXPECT_EQ(res.code, 200) << c.name;
        EXPECT_EQ(res.body, "ok") << c.name;
        // The server sent "X-Reply"; the two other spellings show that the lookup ignores case.
        // The ASSERT keeps the next line from dereferencing null.
        ASSERT_NE(res.Header("x-reply"), nullptr) << c.name;
        EXPECT_EQ(*res.Header("X-REPLY"), "yes") << c.name;

        loopback::Seen seen = server_.Last();
        EXPECT_EQ(seen.path, "/echo") << c.name;
        EXPECT_EQ(seen.method, c.method) << c.name;
        EXPECT_EQ(seen.body, c.body) << c.name;
        for (const auto& [name, value] : c.headers) {
            auto it = seen.headers.find(name);
            ASSERT_NE(it, seen.headers.end()) << c.name << ": header " << name << " did not arrive";
            EXPECT_EQ(it->second, value) << c.name;
        }
        auto type = seen.headers.find("Content-Type");
        // A header that did not arrive is compared as "", which is how the table writes "none".
        EXPECT_EQ(type == seen.headers.end() ? "" : type->second, c.expectContentType) << c.name;
        // libcurl may add "Expect: 100-continue" to an upload by itself, and a server that doesn't
        // answer it delays the body.
        EXPECT_EQ(seen.headers.count("Expect"), 0u) << c.name;
    }
}

// The request exactly as it arrives on the wire, from a one-shot raw listener (the fake
// server's parser drops empty header values).
std::string RawRequest(HttpClient& client, HttpRequest req) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one; getsockname below reads it back
    // for the URL. Listening starts before the client sends, so the connection is queued even if
    // the thread hasn't reached accept yet.
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener, 1);
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::string raw;
    std::thread server([&] {
        // Bounded, so that a client that never connects fails the test instead of hanging it.
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(testsupport::kWaitSeconds * 1000)) != 1) return;
        int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        // A request can arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. A body would not be waited for, so this suits only requests without
        // one.
        while (raw.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            raw.append(buf, size_t(n));
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // The -1 leaves out the string's terminating zero, which is not part of the reply.
        send(c, reply, sizeof reply - 1, 0);
        close(c);
    });
    req.url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    bool done = false;
    client.Send(req, [&](const HttpResponse&) { done = true; });
    EXPECT_TRUE(loopback::PollUntil(client, [&] { return done; }));
    // The thread writes raw and uses the listener, so it has to finish before the one is returned
    // and the other closed. Its bounded poll makes sure that the join ends even if no client
    // connected.
    server.join();
    close(listener);
    return raw;
}

TEST_F(HttpClientTest, AnEmptyHeaderValueIsSentEmpty) {
    HttpClient client;
    HttpRequest req;
    req.method = "POST";
    req.SetHeader("X-Token", "stale");
    req.SetHeader("x-token", "");  // replaces, whatever the case
    std::string raw = RawRequest(client, req);
    // libcurl reads "x-token:" with nothing after it as an order to leave the header out; sending
    // it empty takes the form "x-token;". Building every header as name, colon and value would
    // lose this one.
    EXPECT_NE(raw.find("\r\nx-token:\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("stale"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("Content-Type"), std::string::npos) << raw;  // no body, no type
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown) {
    struct Case {
        const char* name;
        std::string url;
        // Exactly one of networkError and httpError is expected in each case, so httpError is
        // checked as the opposite of this field.
        bool networkError;
        long code;
        const char* error;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers = {};
        size_t maxBuffer = size_t(64) << 20;
    };
    // The code tells how far a request got: 0 if no reply came, 302 if the redirect arrived but
    // its target was refused, 200 if the headers came and the body then broke the limit. "onnect"
    // leaves out the first letter so that either case matches.
    std::vector<Case> cases = {
        {"not found", Url("/missing"), false, 404, "404", "nope"},
        {"ftp", "ftp://127.0.0.1/x", true, 0, "Unsupported URL scheme: ftp", ""},
        {"file", "file:///etc/passwd", true, 0, "Unsupported URL scheme: file", ""},
        {"no scheme", "127.0.0.1/x", true, 0, "Invalid URL", ""},
        {"empty", "", true, 0, "Invalid URL", ""},
        {"redirect to ftp", Url("/to-ftp"), true, 302, "ftp", ""},
        {"nothing listening", loopback::RefusedUrl(), true, 0, "onnect", ""},
        {"reply too large", Url("/file"), true, 200, "larger than 1000 bytes", "", {}, 1000},
        {"header injection", Url("/echo"), true, 0, "Invalid header", "", {{"X-A", "b\r\nX-Evil: 1"}}},
    };
    HttpClient client;
    for (const Case& c : cases) {
        HttpRequest req;
        req.url = c.url;
        req.headers = c.headers;
        req.maxBufferBytes = c.maxBuffer;
        req.timeoutSeconds = 5;
        HttpResponse res = Run(client, req);
        EXPECT_EQ(res.networkError, c.networkError) << c.name << ": " << res.error;
        EXPECT_EQ(res.httpError, !c.networkError) << c.name;
        EXPECT_EQ(res.code, c.code) << c.name;
        // Only a part of the message is compared, so the wording around it may change.
        EXPECT_NE(res.error.find(c.error), std::string::npos) << c.name << ": " << res.error;
        // Only the HTTP error has a body worth comparing: a 404 is a complete reply, and its text
        // must reach the caller.
        if (!c.networkError) {
            EXPECT_EQ(res.body, c.body) << c.name;
        }
    }
}

TEST_F(HttpClientTest, CallbacksRunOnlyFromPoll) {
    HttpClient client;
    bool called = false;
    HttpRequest req;
    req.url = "ftp://127.0.0.1/";
    client.Send(req, [&](const HttpResponse&) { called = true; });
    EXPECT_FALSE(called);  // refused at once, but reported by the next Poll
    // One Poll is enough, as no transfer has to finish first.
    client.Poll();
    EXPECT_TRUE(called);

    // A callback may send the next request.
    std::optional<HttpResponse> second;
    HttpRequest first;
    first.url = Url("/missing");
    // The 404 still runs this callback, which calls Send from inside Poll. The client must
    // therefore cope with its set of requests growing while it reports completions.
    client.Send(first, [&](const HttpResponse&) {
        HttpRequest next;
        next.url = Url("/echo");
        client.Send(next, [&](const HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(loopback::PollUntil(client, [&] { return second.has_value(); }));
    EXPECT_EQ(second->body, "ok");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, TimeOutInWholeSeconds) {
    HttpClient client;
    HttpRequest req;
    req.url = Url("/slow");
    req.timeoutSeconds = 1;
    auto start = Clock::now();
    HttpResponse res = Run(client, req);
    EXPECT_TRUE(res.networkError);
    EXPECT_NE(res.error.find("timed out"), std::string::npos) << res.error;
    // The bound leaves slack for a slow machine, but stays below the 10 seconds after which /slow
    // would answer by itself.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpClientTest, AStalledReplyIsAbortedWithoutAnOverallTimeOut) {
    HttpClient::Options options;
    // The stall limit belongs to the client, not to a request. /hang sends its headers at once, so
    // the connection and the status are fine and only the missing body data can trigger the limit.
    options.stallSeconds = 1;
    HttpClient client(options);
    HttpRequest req;
    req.url = Url("/hang");  // no timeoutSeconds
    auto start = Clock::now();
    HttpResponse res = Run(client, req);
    EXPECT_TRUE(res.networkError);
    // This wording differs from the "timed out" of an overall limit, so the test can tell which of
    // the two ended the request.
    EXPECT_NE(res.error.find("too slow"), std::string::npos) << res.error;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, DownloadsToAFileAndRemovesItOnFailure) {
    HttpClient client;
    std::string path = dir_.File("tmp.db");
    HttpRequest req;
    req.url = Url("/file");
    req.downloadPath = path;
    HttpResponse res = Run(client, req);
    EXPECT_TRUE(res.Succeeded()) << res.error;
    // The bytes went to the file, so they are not held in memory as well.
    EXPECT_TRUE(res.body.empty());
    EXPECT_EQ(ReadFile(path), FileBody());

    // The path still holds the download from the step before. A request that started and then
    // failed leaves no file there, not even the older one.
    req.url = Url("/missing");
    res = Run(client, req);
    EXPECT_TRUE(res.httpError);
    EXPECT_FALSE(fs::exists(path));

    // A request refused before it started leaves an existing file alone.
    std::ofstream(path) << "keep";
    req.url = "ftp://127.0.0.1/x";
    res = Run(client, req);
    EXPECT_TRUE(res.networkError);
    EXPECT_EQ(ReadFile(path), "keep");

    req.url = Url("/file");
    // The parent folder doesn't exist and the client doesn't create it, so the request fails on
    // opening the file.
    req.downloadPath = dir_.File("no-such-folder/x");
    res = Run(client, req);
    EXPECT_TRUE(res.networkError);
    EXPECT_NE(res.error.find("Cannot open"), std::string::npos) << res.error;
}

TEST_F(HttpClientTest, CancelDropsTheRequestAndItsFile) {
    HttpClient client;
    bool called = false;
    std::string path = dir_.File("partial");
    HttpRequest req;
    req.url = Url("/partial");
    req.downloadPath = path;
    HttpClient::RequestId id = client.Send(req, [&](const HttpResponse&) { called = true; });
    // Under way: the request has reached the server.
    ASSERT_TRUE(loopback::PollUntil(client, [&] { return server_.Count("/partial") == 1; }));
    // The file is there as soon as the request is under way, so a cancelled download has something
    // to clean up.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(client.Cancel(id));
    // The first Cancel has already dropped the id, so the second finds nothing and says so.
    EXPECT_FALSE(client.Cancel(id));
    EXPECT_FALSE(fs::exists(path));
    // About 100 ms of further polling gives a late callback the chance to show itself; checking
    // right after Cancel would prove little.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(client.PendingCount(), 0u);
}

// Progress counts the reply's bytes as they come, against the announced length when there
// is one, and ends with the request.
TEST_F(HttpClientTest, ProgressCountsTheReplyAgainstItsAnnouncedLength) {
    HttpClient client;
    struct Case {
        const char* path;
        bool toFile;
        // -1 stands for a reply that announces no length.
        std::int64_t total;
    };
    const Case cases[] = {{"/partial", false, 1000}, {"/partial", true, 1000}, {"/endless", false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.toFile ? " to a file" : " buffered"));
        HttpRequest req;
        req.url = Url(c.path);
        if (c.toFile) req.downloadPath = dir_.File("progress");
        bool called = false;
        HttpClient::RequestId id = client.Send(req, [&](const HttpResponse&) { called = true; });
        // Progress can be asked for straight after Send, before any Poll, and starts at zero
        // bytes.
        ASSERT_TRUE(client.GetProgress(id));
        EXPECT_EQ(client.GetProgress(id)->received, 0u);
        ASSERT_TRUE(loopback::PollUntil(client, [&] {
            auto p = client.GetProgress(id);
            // The optional is tested first, because a request that ended early has no progress and
            // reading it would be invalid.
            return p && p->received >= 10;
        }));
        auto p = client.GetProgress(id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->total, c.total);
        if (c.total > 0) {
            // Exactly 10, since /partial stops there: 10 of 1000 gives a fraction of 0.01. For
            // /endless the count depends on timing, so only the total and the fraction of 0 are
            // checked.
            EXPECT_EQ(p->received, 10u);
            EXPECT_FLOAT_EQ(p->Fraction(), 0.01f);
        } else {
            EXPECT_FLOAT_EQ(p->Fraction(), 0.0f);
        }
        // The callback refers to a variable of this loop pass, so the request has to be gone
        // before the pass ends. Cancelling also removes the progress.
        EXPECT_TRUE(client.Cancel(id));
        EXPECT_FALSE(client.GetProgress(id));
        EXPECT_FALSE(called);
    }
    // A finished request has no progress left to tell.
    std::optional<HttpResponse> got;
    HttpRequest req;
    req.url = Url("/echo");
    HttpClient::RequestId id = client.Send(req, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(loopback::PollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(client.GetProgress(id));
}

TEST_F(HttpClientTest, CertificatesAreChecked) {
    std::string fixtures = std::string(DG_TEST_FIXTURES) + "/data/";
    loopback::Server tls(loopback::Tls{fixtures + "selfsigned.crt", fixtures + "selfsigned.key"});
    ASSERT_TRUE(tls.Running());
    tls.Reply("/", 200, "secret", "text/plain");

    // Made without a caFile, so the self-signed certificate has nothing to vouch for it. The
    // redirect test below passes that same certificate as caFile and gets through.
    HttpClient client;
    HttpRequest req;
    req.url = tls.Url("/");
    // rfind from position 0 is a "starts with" test. It makes sure that TLS is really in use, as a
    // plain http address would make the rest meaningless.
    ASSERT_EQ(req.url.rfind("https://", 0), 0u);
    req.timeoutSeconds = 5;
    HttpResponse res = Run(client, req);
    tls.Stop();
    EXPECT_TRUE(res.networkError);
    EXPECT_NE(res.error.find("certificate"), std::string::npos) << res.error;
    // The server's "secret" must not reach the caller, even beside an error.
    EXPECT_TRUE(res.body.empty());
}

// A reply past its cap fails the request, whether it announces its length or not, and
// leaves nothing behind: no partial file, and no partial body held until the callback.
TEST_F(HttpClientTest, RepliesPastTheirCapAreRefused) {
    struct Case {
        const char* name;
        std::string method;
        const char* path;
        bool toFile;
        size_t cap;
        bool ok;
    };
    const size_t size = FileBody().size();
    // The cap is inclusive: with a body of 100000 bytes, a cap of 99999 fails and one of 100000
    // passes. /endless passes 50000 in its 13th chunk, at 53248 bytes. A HEAD reply may announce
    // the full length without sending it, so the announcement alone must not fail that case.
    std::vector<Case> cases = {
        {"announced, in memory", "GET", "/file", false, size - 1, false},
        {"announced, to a file", "GET", "/file", true, size - 1, false},
        {"endless, in memory", "GET", "/endless", false, 50000, false},
        {"endless, to a file", "GET", "/endless", true, 50000, false},
        {"exactly the cap, in memory", "GET", "/file", false, size, true},
        {"exactly the cap, to a file", "GET", "/file", true, size, true},
        {"a HEAD has no body to cap", "HEAD", "/file", false, 10, true},
    };
    HttpClient client;
    const std::string path = dir_.File("download");
    for (const Case& c : cases) {
        HttpRequest req;
        req.method = c.method;
        req.url = Url(c.path);
        // Each target has its own cap: maxDownloadBytes for a file, maxBufferBytes for a body in
        // memory.
        if (c.toFile) {
            req.downloadPath = path;
            req.maxDownloadBytes = c.cap;
        } else {
            req.maxBufferBytes = c.cap;
        }
        std::optional<HttpResponse> got;
        size_t heldInCallback = 0;
        bool fileInCallback = false;
        client.Send(req, [&](const HttpResponse& r) {
            // Capacity and not size, because a cleared string has size 0 but can still hold its
            // memory. It is read from r itself, as the copy in got has an allocation of its own.
            heldInCallback = r.body.capacity();
            // Looked up inside the callback to show that the partial file is already gone when the
            // caller hears of the failure, not some time later.
            fileInCallback = fs::exists(path);
            got = r;
        });
        ASSERT_TRUE(loopback::PollUntil(
            client, [&] { return got.has_value(); }, {}, 10))
            << c.name << ": no completion";
        EXPECT_EQ(got->Succeeded(), c.ok) << c.name << ": " << got->error;
        if (c.ok) {
            std::string body = c.toFile ? ReadFile(path) : got->body;
            EXPECT_EQ(body, c.method == "HEAD" ? "" : FileBody()) << c.name;
        } else {
            EXPECT_TRUE(got->networkError) << c.name;
            EXPECT_NE(got->error.find("larger than " + std::to_string(c.cap) + " bytes"), std::string::npos)
                << c.name << ": " << got->error;
            EXPECT_LT(heldInCallback, size_t(1000)) << c.name << ": the refused body was still held";
            EXPECT_FALSE(fileInCallback) << c.name;
            EXPECT_FALSE(fs::exists(path)) << c.name;
        }
        // The cases share one path, so a file left by a passing case would make a later check for
        // "no file" fail. Removing a file that isn't there is not an error.
        fs::remove(path);
    }
}

// Redirects between the plain fake server and a TLS one the client trusts: once a
// request has been on https, nothing of it may go out over plain http.
TEST_F(HttpClientTest, NoRedirectLeadsFromHttpsBackToHttp) {
    loopback::Server tls(loopback::Tls{Fixture("selfsigned.crt"), Fixture("selfsigned.key")});
    ASSERT_TRUE(tls.Running());
    // Has to be set before the table below, which builds its TLS addresses on the spot, and before
    // a redirect handler needs it.
    tlsPort_ = tls.Port();
    tls.Reply("/secret", 200, "secret", "text/plain");
    tls.On("/to-secret",
           [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(TlsUrl("/secret")); });
    tls.On("/to-http",
           [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/echo")); });

    struct Case {
        const char* name;
        std::string url;
        const char* body;  // null: refused
    };
    // The last case starts on plain http, so comparing only the first and the last scheme would
    // let it through. The rule has to look at each hop: http to https is allowed, and the next
    // step back to http is refused.
    std::vector<Case> cases = {
        {"https to https", TlsUrl("/to-secret"), "secret"},
        {"http to https", Url("/to-tls-secret"), "secret"},
        {"http to http", Url("/to-echo"), "ok"},
        {"https to http", TlsUrl("/to-http"), nullptr},
        {"http to https to http", Url("/to-tls-to-http"), nullptr},
    };
    HttpClient::Options options;
    // A self-signed certificate is its own issuer, so naming it as the CA file makes the client
    // accept this server. Without it the https cases would fail on the certificate and never reach
    // the redirect rule.
    options.caFile = Fixture("selfsigned.crt");
    HttpClient client(options);
    for (const Case& c : cases) {
        // Taken anew for each case, because the "http to http" case asks /echo with good reason
        // and raises the count.
        const size_t echoed = server_.Count("/echo");
        HttpRequest req;
        req.url = c.url;
        req.timeoutSeconds = 5;
        HttpResponse res = Run(client, req);
        if (c.body) {
            EXPECT_TRUE(res.Succeeded()) << c.name << ": " << res.error;
            EXPECT_EQ(res.body, c.body) << c.name;
        } else {
            EXPECT_TRUE(res.networkError) << c.name;
            // The message is checked too, so that a failure for another reason, such as the
            // certificate, doesn't pass as a refused redirect.
            EXPECT_NE(res.error.find("https to http"), std::string::npos) << c.name << ": " << res.error;
            EXPECT_TRUE(res.body.empty()) << c.name;
            // An unchanged count shows that the client refused before it sent anything to the
            // plain server, rather than dropping the reply afterwards.
            EXPECT_EQ(server_.Count("/echo"), echoed) << c.name << ": the plain server was asked";
        }
    }
}

}  // namespace
}  // namespace engine
